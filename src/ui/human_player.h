// The player whose moves come from the interface: the GUI's moves arrive
// through the command loop as two squares and are accepted only when legal.
#pragma once

#include "core/board.h"
#include "core/contracts.h"

class HumanChessPlayer : public ChessPlayer {
public:
    explicit HumanChessPlayer(ChessUI& ui) : userInterface(ui) {}
    bool ChooseMove(ChessBoard& board, Move& move, std::int32_t& timeSpent) override;

private:
    ChessUI& userInterface;  // not owned
};

// Builds the move of the side to move from two squares, with the special
// codes for castling, en passant and promotion (the promotion piece may be
// asked from the interface). Not tested for legality. False when a square is
// not a playing square.
bool MakeMoveFromSquares(Move& move, ChessBoard& board, int source, int dest, ChessUI& ui);

// The legal moves of the side to move, in the generator's order; returns their number.
int GenLegalMoves(ChessBoard& board, MoveList& list);

// The squares a move of the side to move goes from and to; 0 and 0 for a
// code that is no move.
void DecodeMoveSquares(Move move, const ChessBoard& board, int& source, int& dest);
