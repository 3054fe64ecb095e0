// One game between two players on one board, told to one interface.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "core/board.h"
#include "core/contracts.h"
#include "ui/game_record.h"

class ChessGame {
public:
    // Takes ownership of both players; the board, the interface and the
    // record of the game's ending stay the caller's.
    ChessGame(ChessBoard& board, ChessUI& ui, ChessPlayer* white, ChessPlayer* black, GameRecord& record);
    virtual ~ChessGame();
    ChessGame(const ChessGame&) = delete;
    ChessGame& operator=(const ChessGame&) = delete;

    // nullptr: no auto-save. False when the name cannot be stored.
    bool SetAutoSaveFile(const char* name);
    // Plays until mate, stalemate, a draw or a player giving up, or until
    // the game is called off.
    void RunGame();
    // Asked after each turn that played nothing: true when the game has been
    // called off from outside (the GUI has begun another on the board), so
    // that RunGame returns with no result announced or recorded. Unset: never.
    void SetCalledOff(std::function<bool()> test) { calledOff = std::move(test); }

    ChessBoard& board;
    ChessPlayer* whitePlayer;
    ChessPlayer* blackPlayer;
    ChessUI& ui;
    GameRecord& record;
    std::unique_ptr<char[]> autoSaveName;

private:
    std::function<bool()> calledOff;
    // One turn of the side to move; false when the game is over.
    template <Side S> bool PlayTurn(Move& current);
};
