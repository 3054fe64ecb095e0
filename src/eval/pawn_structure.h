// The pawn structure's share of the pawn terms, kept in a small table keyed
// by the exact squares of both sides' pawns. The search meets the same pawns
// again and again while the pieces move around them, so most evaluations
// find the shapes of their pawns there instead of walking files.
#pragma once

#include "core/board.h"

struct PawnStructure {
    SquareSet pawns[2];     // the key: White's and Black's pawns
    int shapeSum;           // White's pawn shapes minus Black's
    SquareSet passed[2];    // the passed pawns of each side
    SquareSet guarded[2];   // the pawns with an own pawn diagonally behind
};

// Computed from the board's pawns alone.
PawnStructure ComputePawnStructure(const ChessBoard& board);

// The same, from the table when these pawns were met before; the entry stays
// valid until the next call.
const PawnStructure& FindPawnStructure(const ChessBoard& board);
