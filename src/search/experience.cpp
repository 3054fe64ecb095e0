#include "search/experience.h"

#include "search/computer_player.h"

// Until the book and the learning tree take part, every move is searched and
// nothing is filed.

bool TryBookMove(ComputerChessPlayer&, ChessBoard&, Move&) { return false; }

bool TryLearnedMove(ComputerChessPlayer&, ChessBoard&, Move&) { return false; }

void ChooseAmongBestRootMoves(ComputerChessPlayer&, Move&) {}

void FileSearchedMove(ComputerChessPlayer&, ChessBoard&, Move) {}

void FileResignation(ComputerChessPlayer&, ChessBoard&, GameResult) {}
