// The king term of the positional evaluation, from the king owner's point of
// view: castling prospects while the king is at home, then shelter (corner
// pattern and pawn shield) while the opponent can still attack, or the
// opposition once it cannot.
#pragma once

#include "core/board.h"

template <Side S> Score KingTerm(const ChessBoard& board);

inline Score WhiteKingTerm(const ChessBoard& board) { return KingTerm<Side::White>(board); }
inline Score BlackKingTerm(const ChessBoard& board) { return KingTerm<Side::Black>(board); }
