#include "core/types.h"

// Constant-initialised, so it is complete before any static constructor runs.
PieceCode PieceCodeByIndex[PieceIndexCount] = {
    Empty, Empty,   Empty,   Empty, Empty,  Empty, Empty, Empty,
    WPawn, WKnight, WBishop, WRook, WQueen, WKing, Empty, Empty,
    BPawn, BKnight, BBishop, BRook, BQueen, BKing,
};

bool MoveListContains(const MoveList& list, Move move) {
    for (int i = 0; i < list.num; ++i)
        if (SameMove(list.m[i], move)) return true;
    return false;
}
