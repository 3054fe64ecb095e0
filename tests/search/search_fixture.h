// Helpers for the search tests: boards from FEN records and their
// colour-flipped twins, an interface that records what the player tells it,
// and a player set up for repeatable searches (no opening book, no learning
// file).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/fen.h"
#include "core/notation.h"
#include "search/computer_player.h"

inline std::unique_ptr<ChessBoard> FenBoard(const std::string& fen) {
    auto board = std::make_unique<ChessBoard>();
    std::string error;
    EXPECT_TRUE(SetBoardFromFen(*board, fen, error)) << fen << ": " << error;
    return board;
}

// Ranks mirrored, colours and side to move swapped. The twin of a position
// is the same problem for the other colour.
inline std::string MirrorFen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling, enPassant, rest;
    in >> placement >> side >> castling >> enPassant;
    std::getline(in, rest);
    auto swapCase = [](std::string text) {
        for (char& c : text)
            c = std::isupper(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : char(std::toupper(c));
        return text;
    };
    std::string ranks[8];
    std::istringstream rows(placement);
    for (std::string& rank : ranks) std::getline(rows, rank, '/');
    std::string mirrored;
    for (int i = 7; i >= 0; --i) {
        mirrored += swapCase(ranks[i]);
        if (i > 0) mirrored += '/';
    }
    std::string rights;
    for (char right : std::string("KQkq"))
        if (swapCase(castling).find(right) != std::string::npos) rights += right;
    if (rights.empty()) rights.push_back('-');
    if (enPassant != "-") enPassant[1] = char('1' + '8' - enPassant[1]);
    mirrored += side == "w" ? " b " : " w ";
    mirrored += rights;
    mirrored += ' ';
    mirrored += enPassant;
    mirrored += rest;
    return mirrored;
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

class RecordingUI : public ChessUI {
public:
    ChessPlayer* CreatePlayer(SideCode) override { return nullptr; }
    void AnnounceResult(GameResult) override {}
    void AnnounceSurrender(SideCode, int) override {}
    bool InputMove(ChessBoard&, int&, int&) override { return false; }
    int ChoosePromotion(int, SideCode) override { return 0; }
    void ChoiceNotice(ChessBoard&, Move) override { ++choiceNotices; }
    void ShowMove(ChessBoard&, Move, std::int32_t) override {}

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

// A fresh player (which also clears the transposition table) that searches
// to a fixed depth with neither book nor learning file.
inline std::unique_ptr<ComputerChessPlayer> FixedDepthPlayer(ChessUI& ui, int depth) {
    auto player = std::make_unique<ComputerChessPlayer>(ui);
    player->useOpeningBook = false;
    player->useLearnTree = false;
    player->SetSearchDepth(depth);
    return player;
}
