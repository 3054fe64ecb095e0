// Where the front end reports a finished game to the learning tree: the game
// driver at the end of every game, and the command loop for "resign" and
// "iwin".
#pragma once

#include "core/board.h"
#include "core/contracts.h"

// Adds a decided game to the learning tree; a draw and a missing tree file
// record nothing.
void RecordGameInLearnTree(const ChessBoard& board, GameResult result);

// Every report goes through this pointer, so tests can watch the results.
using GameResultRecorder = void (*)(const ChessBoard& board, GameResult result);
extern GameResultRecorder recordGameResult;
