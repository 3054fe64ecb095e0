// The two abstract classes that connect the game driver, the players and a
// front end: a player chooses moves for one side; an interface is told how
// the game goes and supplies the human's moves. A search's own notices go to
// the search layer's reporter, not here.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/game_result.h"

class ChessPlayer {
public:
    virtual ~ChessPlayer() = default;

    // Returns false when the player gives up; timeSpent is in hundredths of a second.
    virtual bool ChooseMove(ChessBoard& board, Move& move, std::int32_t& timeSpent) = 0;
    virtual void OpponentResigned() {}
    virtual void GameEnded(ChessBoard& /*board*/) {}
    virtual int ResignCode() { return 0; }
};

class ChessUI {
public:
    virtual ~ChessUI() = default;

    virtual void AnnounceResult(GameResult result) = 0;
    virtual void AnnounceSurrender(SideCode side, int code) = 0;
    virtual void ShowMove(ChessBoard& board, Move move, std::int32_t timeSpent) = 0;
    // The human's move as two squares; false when there is none to be had.
    virtual bool InputMove(ChessBoard& board, int& source, int& dest) = 0;
    // 1 knight, 2 bishop, 3 rook, 4 queen, 0 none.
    virtual int ChoosePromotion(int dest, SideCode side) = 0;
    // The move InputMove supplied last is not legal in the position.
    virtual void IllegalMoveNotice() {}
};
