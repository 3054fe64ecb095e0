// The positional part of the normal evaluators, from White's point of view:
// king safety, pawn structure, piece activity, majorities and the bishop pair.
#pragma once

#include "core/board.h"

Score PositionalEval(const ChessBoard& board);
