// Slow consistency checks for tests and debugging: they rebuild from the
// cells, or from the game's moves, everything that make and unmake keep
// incrementally and compare. Debug builds run them on the hot path (the cells
// after every make and unmake, the game's moves at the root of each search
// and at every HistoryCheckInterval-th node); release builds do not.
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

// The replay makes every move of the game again: at each node it would make
// a long game's search quadratic. It runs where node, a count of the search's
// nodes, is a multiple of the interval (and 0 at the root). A make or unmake
// that spoils a field does so wherever its kind of move is played, which a
// search does thousands of times, so a sample of the nodes still finds it.
constexpr std::int32_t HistoryCheckInterval = 256;

inline void DebugCheckBoardAndHistory([[maybe_unused]] const ChessBoard& board, [[maybe_unused]] std::int32_t node) {
#ifndef NDEBUG
    DebugCheckBoard(board);
    if (node % HistoryCheckInterval != 0) return;
    if (const char* field = FindHistoryInconsistency(board)) BoardFault("game history", field);
#endif
}
