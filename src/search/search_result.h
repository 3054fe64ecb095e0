// What one search answers: the move, the line it expects, and what it cost.
#pragma once

#include <cstdint>

#include "core/best_path.h"
#include "core/types.h"

enum class SearchEnd : std::uint8_t {
    NoLegalMove,  // nothing to search: the move is null
    OnlyMove,     // one legal move, played without searching
    BookMove,     // from the opening book, without searching
    LearnedMove,  // from the learning tree, without searching
    DepthReached, // the last iteration the limits allow is done
    MateFound,    // a mate either way ended the deepening
    Stopped,      // the clock, the node limit or a stop request ended it
};

struct SearchResult {
    Move move{};     // its score is White's, from the last iteration that scored it
    Move ponder{};   // the reply the line expects; source 0 when there is none
    // move, then the line the search expects after it: m[0] .. m[line.depth].
    BestPath line;
    int depth = 0;   // the last iteration completed; 0 for a move played without searching
    bool scored = false;  // an iteration completed, or no search was needed: move.score means something
    std::int32_t nodes = 0;
    std::int32_t evaluations = 0;
    std::int32_t generated = 0;  // moves generated
    std::int32_t milliseconds = 0;
    SearchEnd end = SearchEnd::NoLegalMove;

    bool Searched() const { return nodes > 0; }
};
