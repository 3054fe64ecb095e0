// The auto-saved moves of the running game: four bytes per ply (source byte,
// destination byte, score low byte, score high byte), no header.
#pragma once

#include "core/board.h"

// Rewrites the file from the board's move history. False when the file cannot
// be created (also when the name is a link, a FIFO or a device), or when
// writing fails, which leaves the file as it was and warns on standard error;
// the game goes on without it.
bool SaveGameFile(const ChessBoard& board, const char* fileName);
