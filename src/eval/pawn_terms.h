// The term of one pawn for the positional evaluation, from its owner's point
// of view: square, doubled and isolated pawns, protection, passed pawns, pawn
// forks and a few patterns of an advanced pawn near the enemy king.
#pragma once

#include "core/board.h"

template <Side S> Score PawnTerm(const ChessBoard& board, SquareIndex s);

inline Score WhitePawnTerm(const ChessBoard& board, SquareIndex s) { return PawnTerm<Side::White>(board, s); }
inline Score BlackPawnTerm(const ChessBoard& board, SquareIndex s) { return PawnTerm<Side::Black>(board, s); }
