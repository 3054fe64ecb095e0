// A line of play indexed by absolute ply: m[first] .. m[depth], where first is
// the ply the record belongs to; depth == first - 1 means the line is empty.
#pragma once

#include <cstdint>

#include "core/types.h"

constexpr int MaxPathMoves = 58;

struct BestPath {
    std::int32_t depth = -1;
    Move m[MaxPathMoves];
};
