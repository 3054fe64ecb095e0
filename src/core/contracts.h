// The two abstract classes that connect the game driver, the search and the
// console: a player chooses moves for one side, an interface is told
// everything that happens and supplies the human's moves.
#pragma once

#include <cstdint>

#include "core/best_path.h"
#include "core/board.h"
#include "core/game_result.h"

class ChessUI;

class ChessPlayer {
public:
    explicit ChessPlayer(ChessUI& ui) : userInterface(ui) {}
    virtual ~ChessPlayer() = default;

    // Returns false when the player gives up; timeSpent is in hundredths of a second.
    virtual bool ChooseMove(ChessBoard& board, Move& move, std::int32_t& timeSpent) = 0;
    virtual void OpponentResigned() {}
    virtual void GameEnded(ChessBoard& /*board*/) {}
    virtual int ResignCode() { return 0; }

protected:
    ChessUI& userInterface;  // not owned
};

class ChessUI {
public:
    virtual ~ChessUI() = default;

    virtual bool Ready() { return true; }
    virtual ChessPlayer* CreatePlayer(SideCode side) = 0;
    virtual void AnnounceResult(GameResult result) = 0;
    virtual void AnnounceSurrender(SideCode side, int code) = 0;
    virtual bool InputMove(ChessBoard& board, int& source, int& dest) = 0;
    // 1 knight, 2 bishop, 3 rook, 4 queen, 0 none.
    virtual int ChoosePromotion(int dest, SideCode side) = 0;
    // The move InputMove supplied last is not legal in the position.
    virtual void IllegalMoveNotice() {}
    virtual void ThinkingNotice(bool /*thinking*/) {}
    virtual void ChoiceNotice(ChessBoard& board, Move move) = 0;
    virtual void ShowMove(ChessBoard& board, Move move, std::int32_t timeSpent) = 0;
    virtual void ShowMessage(const char* /*text*/) {}
    virtual void SearchStatistics(std::int32_t /*timeSpent*/, std::int32_t /*visited*/,
                                  std::int32_t /*evaluated*/, std::int32_t /*generated*/,
                                  int /*levels*/, const std::int32_t* /*visitedByLevel*/,
                                  const std::int32_t* /*generatedByLevel*/) {}
    virtual void BestMoveNotice(ChessBoard& /*board*/, Move /*move*/, int /*level*/) {}
    virtual void RootMoveNotice(ChessBoard& /*board*/, Move /*move*/, int /*level*/) {}
    virtual void BestPathNotice(ChessBoard& /*board*/, const BestPath& /*path*/) {}
    virtual void MateNotice(int /*movesToMate*/) {}
    // The computer player's events that the console shows as text.
    virtual void BookMoveNotice() {}
    virtual void LearnedMoveNotice(Score /*storedScore*/) {}
    virtual void ResignationNotice() {}
    virtual void InvalidTimeNotice() {}       // a think time below a tenth of a second
    virtual void RootLineOverflowNotice() {}  // no room left for another root move's line
    virtual void TracePly(int /*depth*/, ChessBoard& /*board*/, Move /*move*/) {}
    virtual void TraceReturn(int /*depth*/, ChessBoard& /*board*/, Score /*score*/) {}
};

// An interface outside any game: it creates no player, supplies no move and
// ignores the game's events, so only the search's notices reach it. Base is
// the interface it refines (ChessUI, or one that words the messages).
template <class Base>
class GamelessUI : public Base {
public:
    using Base::Base;
    ChessPlayer* CreatePlayer(SideCode) override { return nullptr; }
    void AnnounceResult(GameResult) override {}
    void AnnounceSurrender(SideCode, int) override {}
    bool InputMove(ChessBoard&, int&, int&) override { return false; }
    int ChoosePromotion(int, SideCode) override { return 0; }
    void ChoiceNotice(ChessBoard&, Move) override {}
    void ShowMove(ChessBoard&, Move, std::int32_t) override {}
};
