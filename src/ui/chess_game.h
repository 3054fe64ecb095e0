// One game between two players on one board, told to one interface.
#pragma once

#include <memory>

#include "core/board.h"
#include "core/contracts.h"

class ChessGame {
public:
    // Takes ownership of both players; the board and the interface stay the caller's.
    ChessGame(ChessBoard& board, ChessUI& ui, ChessPlayer* white, ChessPlayer* black);
    virtual ~ChessGame();
    ChessGame(const ChessGame&) = delete;
    ChessGame& operator=(const ChessGame&) = delete;

    // nullptr: no auto-save. False when the name cannot be stored.
    bool SetAutoSaveFile(const char* name);
    // Plays until mate, stalemate, a draw or a player giving up.
    void RunGame();

    ChessBoard& board;
    ChessPlayer* whitePlayer;
    ChessPlayer* blackPlayer;
    ChessUI& ui;
    std::unique_ptr<char[]> autoSaveName;

private:
    // One turn of the side to move; false when the game is over.
    template <Side S> bool PlayTurn(Move& current);
};
