// The bare-king ending: a lone king against at least a rook or a queen is
// scored by how close it is driven to the edge and how near the stronger
// side's king and heavy pieces stand to it (EndgameScore).
#pragma once

#include "core/board.h"
#include "core/board_traits.h"

// The squared straight-line distance in files and ranks: 0 on the same
// square, 1 and 2 for neighbours, 98 from a1 to h8.
constexpr int SquaredDistance(SquareIndex a, SquareIndex b) {
    const int files = a % BoardWidth - b % BoardWidth, ranks = a / BoardWidth - b / BoardWidth;
    return files * files + ranks * ranks;
}

// Minus a quarter of the summed squared distances from S's rooks and queens
// to target; 0 when S has none.
template <Side S> Score HeavyPieceProximity(const ChessBoard& board, SquareIndex target);
inline Score HeavyPieceProximity(const ChessBoard& board, SquareIndex target, Side side) {
    return WithSide(side, [&]<Side S>() { return HeavyPieceProximity<S>(board, target); });
}

// One side has nothing but its king and the other a rook or a queen: the
// search then scores every leaf with EndgameEval.
bool IsBareKingEnding(const ChessBoard& board);
