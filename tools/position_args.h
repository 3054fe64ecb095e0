// How every tolvane-tool command that takes a position reads it, so that one
// form works everywhere: "startpos" or a FEN (one quoted argument or its
// fields as separate words, optionally after the word "fen"), either one
// followed by "moves" and the moves played from there, in coordinates (e2e4)
// or SAN (e4, Nf3, O-O).
#pragma once

#include <string>
#include <vector>

#include "core/board.h"

extern const char* const PositionArgumentHelp;

// Sets the board from the command's position words; no words means the
// initial position. False with a message in error for an unreadable FEN, an
// illegal move or a word out of place.
bool ReadPositionArguments(const std::vector<std::string>& words, ChessBoard& board, std::string& error);
