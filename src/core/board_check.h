// A slow consistency check for tests and debugging: rebuilds from the cells
// everything that make and unmake keep incrementally and compares.
#pragma once

#include "core/board.h"

// nullptr when the board agrees with itself, otherwise the name of the first
// field that does not: "border" (a border cell is not OffBoard), "inventory",
// "wmaterial", "bmaterial", "wkOffset", "bkOffset", "hashCode", or "check bits"
// (only tested when checkBits is true: after a make that tested both sides,
// or any make of a move taken from a legal list).
const char* FindBoardInconsistency(const ChessBoard& board, bool checkBits);
