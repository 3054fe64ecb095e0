// Small board helpers shared by the positional terms, and the side traits
// they use. Every term is written once for the side S that owns the piece;
// forward is S's direction and ranks are counted from S's own back rank.
#pragma once

#include <cstdlib>

#include "core/board.h"
#include "core/board_traits.h"
#include "core/rays.h"

// King steps from a to b.
inline int KingDistance(SquareIndex a, SquareIndex b) {
    const int i = SquareNumber(a), j = SquareNumber(b);
    const int files = std::abs((i & 7) - (j & 7));
    const int ranks = std::abs((i >> 3) - (j >> 3));
    return files > ranks ? files : ranks;
}

// First cell from s in direction dir that is not empty (a piece or the border).
inline SquareIndex FirstOccupied(const ChessBoard& board, SquareIndex s, int dir) {
    return FirstOccupiedCell(board, s, dir);
}
