// The player of one colour in the xboard game: the engine when the GUI has
// it play that colour (not in force mode), the GUI's move lines otherwise.
// In analysis mode the engine searches the position without end instead,
// until the GUI's next line, and plays nothing.
#pragma once

#include "core/contracts.h"

class ChessUI_stdio;
class ComputerChessPlayer;
class HumanChessPlayer;

class ProtocolPlayer : public ChessPlayer {
public:
    // Neither player is owned; both players of a game share them.
    ProtocolPlayer(ChessUI_stdio& ui, HumanChessPlayer& guiPlayer, ComputerChessPlayer& enginePlayer, bool playsWhite);
    bool ChooseMove(ChessBoard& board, Move& move, std::int32_t& timeSpent) override;

private:
    void Analyse(ChessBoard& board);
    bool EngineMove(ChessBoard& board, Move& move, std::int32_t& timeSpent);
    ChessUI_stdio& console;
    HumanChessPlayer& gui;
    ComputerChessPlayer& engine;
    bool white;
    bool abandoned = false;  // the last search was abandoned by a line the loop has yet to read
};
