// Slow consistency checks for tests and debugging: they rebuild from the
// cells, or from the game's moves, everything that make and unmake keep
// incrementally and compare. Debug builds run them on the hot path (after
// every make and unmake, and at every search node); release builds do not.
#pragma once

#include "core/board.h"

// nullptr when the board agrees with itself, otherwise the name of the first
// field that does not: "border" (a border cell is not OffBoard), "inventory",
// "wmaterial", "bmaterial", "wkOffset", "bkOffset", "hashCode", "pieceSquares",
// "sideSquares", "lastCapOrPawn" (not before the ply to be played), or "check bits" (only
// tested when checkBits is true: after a make that tested both sides, or any
// make of a move taken from a legal list).
const char* FindBoardInconsistency(const ChessBoard& board, bool checkBits);

// nullptr when replaying the recorded moves from where the history starts
// reaches this board: the same cells, castling bits and side to move
// ("position"), "hashCode", "lastCapOrPawn" and every counter of the
// "repetition table". A game longer than its recorded history is not checked.
const char* FindHistoryInconsistency(const ChessBoard& board);

// Debug builds abort with the field's name when the check fails.
[[noreturn]] void BoardFault(const char* what, const char* field);

inline void DebugCheckBoard([[maybe_unused]] const ChessBoard& board) {
#ifndef NDEBUG
    if (const char* field = FindBoardInconsistency(board, false)) BoardFault("board", field);
#endif
}

inline void DebugCheckBoardAndHistory([[maybe_unused]] const ChessBoard& board) {
#ifndef NDEBUG
    DebugCheckBoard(board);
    if (const char* field = FindHistoryInconsistency(board)) BoardFault("game history", field);
#endif
}
