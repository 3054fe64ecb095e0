// Helpers for the search tests: an interface that records what the player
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

class RecordingUI : public SilentUI {
public:
    void ChoiceNotice(ChessBoard&, Move) override { ++choiceNotices; }
    void ThinkingNotice(bool thinking) override { thinkingNotices.push_back(thinking); }
    void ShowMessage(const char* text) override { messages.emplace_back(text); }
    void SearchStatistics(std::int32_t timeSpent, std::int32_t visited, std::int32_t evaluated,
                          std::int32_t generated, int levels, const std::int32_t*, const std::int32_t*) override {
        ++statisticsCalls;
        statsTime = timeSpent;
        statsVisited = visited;
        statsEvaluated = evaluated;
        statsGenerated = generated;
        statsLevels = levels;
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
    int bestPathNotices = 0, choiceNotices = 0, statisticsCalls = 0;
    std::int32_t statsTime = -1, statsVisited = -1, statsEvaluated = -1, statsGenerated = -1;
    int statsLevels = -1;
};

// A fresh player (with an empty table of its own) that searches to a fixed
// depth with neither book nor learning file.
inline std::unique_ptr<ComputerChessPlayer> FixedDepthPlayer(ChessUI& ui, int depth) {
    auto player = std::make_unique<ComputerChessPlayer>(ui);
    player->useOpeningBook = false;
    player->useLearnTree = false;
    player->SetSearchDepth(depth);
    return player;
}
