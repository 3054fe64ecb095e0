// The player of one colour in the xboard game: the engine when the GUI has
// it play that colour (not in force mode), the GUI's move lines otherwise.
// In analysis mode the engine searches the position without end instead,
// until the GUI's next line, and plays nothing.
#pragma once

#include "core/contracts.h"

class ComputerChessPlayer;
class HumanChessPlayer;

class ProtocolPlayer : public ChessPlayer {
public:
    // Neither player is owned; both players of a game share them.
    ProtocolPlayer(ChessUI& ui, HumanChessPlayer& guiPlayer, ComputerChessPlayer& enginePlayer, bool playsWhite)
        : ChessPlayer(ui), gui(guiPlayer), engine(enginePlayer), white(playsWhite) {}
    bool ChooseMove(ChessBoard& board, Move& move, std::int32_t& timeSpent) override;

private:
    void Analyse(ChessBoard& board);
    HumanChessPlayer& gui;
    ComputerChessPlayer& engine;
    bool white;
};

// The input that stops an analysis search when a line arrives; tests may
// point it elsewhere. -1: no watch, the search runs to its depth.
extern int analysisInput;
