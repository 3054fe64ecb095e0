// Helpers for the search tests: a reporter that records what the player
// tells it, and a player set up for repeatable searches (no opening book, no
// learning file). Boards from FEN records and colour-flipped twins come from
// the board tests' helpers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/board_test_support.h"
#include "core/notation.h"
#include "search/clock.h"
#include "search/computer_player.h"
#include "ui/silent_ui.h"

using board_test::FlipFen;  // the same problem for the other colour

inline std::unique_ptr<ChessBoard> FenBoard(const std::string& fen) {
    auto board = std::make_unique<ChessBoard>();
    board_test::LoadFen(*board, fen);
    return board;
}

inline std::string MoveText(Move move, bool whiteToMove) {
    char text[8];
    FormatCoordinateMove(move, whiteToMove, text);
    return text;
}

// The coordinate text of the same move in the colour-flipped twin.
inline std::string FlipMoveText(std::string text) {
    text[1] = char('1' + '8' - text[1]);
    text[3] = char('1' + '8' - text[3]);
    return text;
}

inline Move FindMove(ChessBoard& board, const char* text) {
    Move move;
    EXPECT_TRUE(FindCoordinateMove(board, text, move)) << text;
    return move;
}

// The tests' one way into the player's internals: its search state and the
// steps of a search below the front ends' interface.
class SearchTestPeer {
public:
    static SearchState& State(ComputerChessPlayer& player) { return player.state; }
    static void ApplyLimits(ComputerChessPlayer& player, const SearchLimits& limits) { player.ApplyLimits(limits); }
    template <Side S>
    static Score Search(ComputerChessPlayer& player, ChessBoard& board, int ply, Score alpha, Score beta,
                        bool onExpected) {
        return player.Search<S>(board, ply, alpha, beta, onExpected);
    }
    template <Side S>
    static Score Quiesce(ComputerChessPlayer& player, ChessBoard& board, int ply, Score alpha, Score beta,
                         bool onExpected) {
        return player.Quiesce<S>(board, ply, alpha, beta, onExpected);
    }
    template <Side S>
    static void GenForcingMoves(ComputerChessPlayer& player, ChessBoard& board, MoveList& list,
                                const OrderingScorer<S>& ordering) {
        player.GenForcingMoves<S>(board, list, ordering);
    }
};

inline SearchState& StateOf(ComputerChessPlayer& player) { return SearchTestPeer::State(player); }

class RecordingUI : public SilentReporter {
public:
    void ThinkingNotice(bool thinking, const SearchProgress&) override { thinkingNotices.push_back(thinking); }
    void ShowMessage(const char* text) override { messages.emplace_back(text); }
    void StatisticsNotice(const SearchResult& result) override {
        ++statisticsCalls;
        statsTime = result.milliseconds;
        statsVisited = result.nodes;
        statsEvaluated = result.evaluations;
        statsGenerated = result.generated;
    }
    void RootMoveNotice(ChessBoard&, Move move, int level) override {
        rootNoticeLevels.push_back(level);
        rootNoticeMoves.push_back(move);
    }
    void BestMoveNotice(ChessBoard&, Move, int level) override { bestNoticeLevels.push_back(level); }
    void BestPathNotice(ChessBoard&, const BestPath&) override { ++bestPathNotices; }
    void MateNotice(int moves) override { mateNotices.push_back(moves); }

    std::vector<bool> thinkingNotices;
    std::vector<std::string> messages;
    std::vector<int> rootNoticeLevels, bestNoticeLevels, mateNotices;
    std::vector<Move> rootNoticeMoves;
    int bestPathNotices = 0, statisticsCalls = 0;
    std::int32_t statsTime = -1, statsVisited = -1, statsEvaluated = -1, statsGenerated = -1;
};

// Limits of a search to depth, without a clock.
inline SearchLimits DepthLimits(int depth) {
    SearchLimits limits;
    limits.depth = depth;
    return limits;
}

// Limits of a timed search of so many hundredths, which an iteration running
// worse than the last may stretch.
inline SearchLimits ThinkLimits(std::int32_t hundredths) {
    SearchLimits limits;
    limits.thinkTime = std::int64_t(hundredths) * MillisecondsPerHundredth;
    return limits;
}

// A fresh player (with a cleared transposition table of its own) that
// searches to a fixed depth with neither book nor learning file; it resigns
// a hopeless position.
inline std::unique_ptr<ComputerChessPlayer> FixedDepthPlayer(SearchReporter& reporter, int depth,
                                                             std::uint32_t tableEntries = TranspositionTable::TableSize) {
    auto player = std::make_unique<ComputerChessPlayer>(reporter, tableEntries);
    SearchOptions options = RepeatableOptions();
    options.resign = true;
    player->Configure(options);
    player->SetLimits(DepthLimits(depth));
    return player;
}

// The same player without resignation, as the tools have it.
inline void NeverResign(ComputerChessPlayer& player) {
    SearchOptions options = player.Options();
    options.resign = false;
    player.Configure(options);
}
