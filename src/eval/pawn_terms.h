// The term of one pawn for the positional evaluation, from its owner's point
// of view: square, doubled and isolated pawns, protection, passed pawns, pawn
// forks and a few patterns of an advanced pawn near the enemy king.
#pragma once

#include "core/board.h"

template <Side S> Score PawnTerm(const ChessBoard& board, SquareIndex s);

// The term in two parts. The shape depends on the pawns of both sides alone
// (square, doubled, isolated, guards, passed), so it can be kept for a pawn
// structure; the placement adds what the other pieces decide (support for an
// unguarded passed pawn, the passed bonus and its blockers, a bishop ahead, a
// fork, the king patterns on the sixth rank).
struct PawnShape {
    int value;
    bool passed;
    bool guarded;  // an own pawn stands diagonally behind
};
template <Side S> PawnShape PawnShapeOf(const ChessBoard& board, SquareIndex s);
template <Side S> int PawnPlacement(const ChessBoard& board, SquareIndex s, PawnShape shape);
// The placements of all of S's pawns at once, given which of them are
// passed and which guarded.
template <Side S> int PawnPlacements(const ChessBoard& board, SquareSet passed, SquareSet guarded);

inline Score WhitePawnTerm(const ChessBoard& board, SquareIndex s) { return PawnTerm<Side::White>(board, s); }
inline Score BlackPawnTerm(const ChessBoard& board, SquareIndex s) { return PawnTerm<Side::Black>(board, s); }
