// Move text: the engine's compact long algebraic form (Ng1-f3, e4xd5, O-O,
// e7-e8Q, Q-h4 mate) and plain coordinate form (g1f3, e1g1, e7e8q).
#pragma once

#include <string>

#include "core/board.h"

// The letter of a piece code: '.' empty, '*' border, PNBRQK white, pnbrqk
// black, '?' for anything else.
char PieceRepresentation(PieceCode piece);

// 1 'N', 2 'B', 3 'R', 4 'Q', '?' otherwise.
char PromPieceRepresentation(int kind);

// The move of the side to move in the engine's own notation, with "+",
// " mate" or " stale" after trying it. The board is the position before the
// move and comes back unchanged. At most 13 characters plus the NUL.
void FormatChessMove(ChessBoard& board, Move move, char* buffer);

// Coordinate text of a move for the given mover: source and destination
// squares, castling as the king's two-square step, a promotion with its
// lowercase piece letter. At most 5 characters plus the NUL; a code that is
// no move gives "0000".
void FormatCoordinateMove(Move move, bool whiteToMove, char* buffer);

// The legal move of the side to move whose coordinate text is `text`
// (compared exactly, lowercase); false when there is none.
bool FindCoordinateMove(ChessBoard& board, const char* text, Move& move);

// The coordinate texts of a line of moves from the board's position, separated
// by blanks. Each move is played out (and taken back) while it is legal; the
// text stops before the first move that is not. The board comes back unchanged.
std::string CoordinateLine(ChessBoard& board, const Move* moves, int count);
