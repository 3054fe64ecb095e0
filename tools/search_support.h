// What the search and bench commands share: an interface that prints the
// search's notices as tool output, and a computer player set up for
// repeatable searches (no opening book, no learning file, no resignation).
#pragma once

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "core/board.h"
#include "core/board_traits.h"
#include "core/notation.h"
#include "search/computer_player.h"
#include "ui/silent_ui.h"

class ToolSearchUI : public SilentUI {
public:
    explicit ToolSearchUI(bool printThinking) : printThinking(printThinking) {}
    ~ToolSearchUI() override { FlushPending(); }

    void ShowMessage(const char* text) override {
        FlushPending();
        std::printf("%s\n", text);
    }
    void MateNotice(int moves) override {
        FlushPending();
        if (printThinking) std::printf("Mate in %d\n", moves);
    }
    // The line of a new best move follows at once in BestPathNotice; a move
    // without a line is printed on its own.
    void BestMoveNotice(ChessBoard& board, Move move, int level) override {
        FlushPending();
        if (!printThinking) return;
        pending = true;
        pendingBoard = &board;
        pendingMove = move;
        pendingLevel = level;
    }
    void BestPathNotice(ChessBoard& board, const BestPath& path) override {
        if (!pending) return;
        pending = false;
        PrintInfo(board, path);
    }

    // Prints whatever notice is still waiting for its line.
    void FlushPending() {
        if (!pending) return;
        pending = false;
        BestPath single;
        single.depth = 0;
        single.m[0] = pendingMove;
        PrintInfo(*pendingBoard, single);
    }

private:
    void PrintInfo(ChessBoard& board, const BestPath& path) {
        std::printf("info depth %d score %d pv", pendingLevel, int(pendingMove.score));
        PrintLine(board, path, 0);
        std::printf("\n");
    }

    static void PrintLine(ChessBoard& board, const BestPath& path, int ply) {
        const int count = std::min(path.depth, MaxPathMoves - 1) - ply + 1;
        const std::string line = CoordinateLine(board, path.m + ply, count);
        if (!line.empty()) std::printf(" %s", line.c_str());
    }

    bool printThinking;
    bool pending = false;
    ChessBoard* pendingBoard = nullptr;
    Move pendingMove{};
    int pendingLevel = 0;
};

inline std::unique_ptr<ComputerChessPlayer> RepeatablePlayer(ChessUI& ui) {
    auto player = std::make_unique<ComputerChessPlayer>(ui);
    player->useOpeningBook = false;
    player->useLearnTree = false;
    player->allowResign = false;
    return player;
}

inline bool HasLegalMoveToSearch(ChessBoard& board) {
    MoveList legal;
    return WithSide(board.whiteToMove, [&]<Side S>() { return board.GenMoves<S>(legal, nullptr); }) > 0;
}

inline std::string CoordinateText(Move move, bool whiteToMove) {
    char text[8];
    FormatCoordinateMove(move, whiteToMove, text);
    return text;
}
