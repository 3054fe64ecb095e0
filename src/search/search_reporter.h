// How a search tells the outside what it does: a front end implements
// SearchReporter and hears every notice; the search never prints. While a
// search runs, SearchProgress shows its counts and root moves.
#pragma once

#include <cstdint>

#include "core/best_path.h"
#include "core/board.h"

class ComputerChessPlayer;
struct SearchResult;

// A read-only view of a player's search, valid as long as the player.
class SearchProgress {
public:
    explicit SearchProgress(const ComputerChessPlayer& searching) : player(searching) {}
    std::int64_t Nodes() const;  // on every thread
    // The deepest ply reached, quiescence included, plus one; 0 before any node.
    int SelectiveDepth() const;
    int CompletedDepth() const;  // the last iteration finished
    // The root moves, scored by the latest iteration.
    const MoveList& RootMoves() const;
    // The line of a root move (the move first), or null when none is kept.
    const BestPath* RootLine(Move rootMove) const;
    int Lines() const;  // the best root moves scored exactly
    int TableUsedPermille() const;

private:
    const ComputerChessPlayer& player;
};

class SearchReporter {
public:
    virtual ~SearchReporter() = default;

    // A search starts (thinking true; progress shows it from now on) or has
    // chosen its move (false).
    virtual void ThinkingNotice(bool /*thinking*/, const SearchProgress& /*progress*/) {}
    // Above level 1: a root move is about to be searched to level, a new best
    // root move, and the line of that move right after it (when there is room).
    virtual void RootMoveNotice(ChessBoard& /*board*/, Move /*move*/, int /*level*/) {}
    virtual void BestMoveNotice(ChessBoard& /*board*/, Move /*move*/, int /*level*/) {}
    virtual void BestPathNotice(ChessBoard& /*board*/, const BestPath& /*path*/) {}
    // The search found a mate in so many moves for the side to move.
    virtual void MateNotice(int /*movesToMate*/) {}
    virtual void BookMoveNotice() {}
    virtual void LearnedMoveNotice(Score /*storedScore*/) {}
    // After every search, with what it cost.
    virtual void StatisticsNotice(const SearchResult& /*result*/) {}
    // The game driver's move choice gives the game up instead of playing.
    virtual void ResignationNotice() {}
    virtual void InvalidTimeNotice() {}       // a think time below a tenth of a second
    virtual void RootLineOverflowNotice() {}  // no room left for another root move's line
};
