// What the search and bench commands share: an interface that prints the
// search's notices as tool output, and a computer player set up for
// repeatable searches (no opening book, no learning file, no resignation).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/board.h"
#include "core/board_traits.h"
#include "core/notation.h"
#include "search/computer_player.h"
#include "tool_command.h"
#include "ui/silent_ui.h"

// For a mate score (from White's point of view), the moves the winner makes up
// to the mate, counting the one to play now when it is the winner's: positive
// when White mates, negative when Black does; 0 for any other score.
inline int MateMoves(Score whiteScore) {
    const int score = whiteScore;
    if (score <= MateThreshold && score >= -MateThreshold) return 0;
    const int moves = MateInMoves(score > 0 ? score : -score);
    return score > 0 ? moves : -moves;
}

class ToolSearchUI : public SilentReporter {
public:
    explicit ToolSearchUI(bool thinking) : printThinking(thinking) {}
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

    // The search whose counts the info lines show starts now.
    void ThinkingNotice(bool thinking, const SearchProgress& progress) override {
        search = &progress;
        if (!thinking) return;
        start = std::chrono::steady_clock::now();
        printedLine = false;
    }
    // The first move of the last line printed, if any was.
    bool LastLineStart(Move& move) const {
        move = lastLineStart;
        return printedLine;
    }

private:
    void PrintInfo(ChessBoard& board, const BestPath& path) {
        std::printf("info depth %d score %d", pendingLevel, int(pendingMove.score));
        if (const int moves = MateMoves(pendingMove.score)) std::printf(" mate %d", moves);
        if (search) {
            const long long nodes = search->Nodes();
            const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start).count();
            std::printf(" nodes %lld time %lld nps %lld", nodes, ms, ms > 0 ? nodes * 1000 / ms : 0);
        }
        std::printf(" pv");
        PrintLine(board, path, 0);
        std::printf("\n");
        printedLine = true;
        lastLineStart = pendingMove;
    }

    static void PrintLine(ChessBoard& board, const BestPath& path, int ply) {
        const int count = std::min(path.depth, MaxPathMoves - 1) - ply + 1;
        const std::string line = CoordinateLine(board, path.m + ply, count);
        if (!line.empty()) std::printf(" %s", line.c_str());
    }

    bool printThinking;
    const SearchProgress* search = nullptr;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool printedLine = false;
    Move lastLineStart{};
    bool pending = false;
    ChessBoard* pendingBoard = nullptr;
    Move pendingMove{};
    int pendingLevel = 0;
};

// The depth the search and epd commands search to when given no limit.
constexpr int DefaultToolDepth = 5;

// --depth N or --time SECONDS, as the search and epd commands read them.
struct SearchLimit {
    long depth = -1;
    double seconds = -1;
    std::string error;

    // A time to the millisecond that the search never overruns and keeps
    // nothing of; otherwise the depth given, or defaultDepth.
    SearchLimits Limits(int defaultDepth) const {
        SearchLimits limits;
        if (seconds >= 0) {
            limits.moveTime = std::int64_t(seconds * 1000 + 0.5);
            limits.overhead = 0;
        } else {
            limits.depth = depth >= 0 ? int(depth) : defaultDepth;
        }
        return limits;
    }
};

// Reads a limit option at argv[i]: answers the number of arguments it took
// (2), 0 when argv[i] is no limit option, -1 for a bad one (error says why).
inline int ReadSearchLimit(int argc, char** argv, int i, SearchLimit& limit) {
    constexpr long MaxDepth = 40;
    constexpr double MaxSeconds = 86400;
    const bool isDepth = std::strcmp(argv[i], "--depth") == 0;
    if (!isDepth && std::strcmp(argv[i], "--time") != 0) return 0;
    if (limit.depth >= 0 || limit.seconds >= 0) {
        limit.error = "give at most one of --depth and --time";
        return -1;
    }
    if (i + 1 == argc) {
        limit.error = "a number must follow --depth or --time";
        return -1;
    }
    const char* text = argv[i + 1];
    if (isDepth) {
        if (!ReadWholeNumber(text, 0, MaxDepth, limit.depth)) {
            limit.depth = -1;
            limit.error = "--depth takes a whole number from 0 to " + std::to_string(MaxDepth);
            return -1;
        }
    } else {
        char* end = nullptr;
        const double seconds = std::strtod(text, &end);
        if (end == text || *end != '\0' || !(seconds >= 0.1 && seconds <= MaxSeconds)) {
            limit.error = "--time takes a number of seconds from 0.1 to 86400";
            return -1;
        }
        limit.seconds = seconds;
    }
    return 2;
}

// Why the side to move has nothing to search ("White is checkmated", "Black
// is stalemated"), or null when it has a legal move.
inline const char* NoMoveReason(ChessBoard& board) {
    return WithSide(board.whiteToMove, [&]<Side S>() -> const char* {
        MoveList legal;
        if (board.GenMoves<S>(legal, nullptr) > 0) return nullptr;
        const bool inCheck = (board.flags & SideTraits<S>::InCheck) != 0;
        if constexpr (S == Side::White) return inCheck ? "White is checkmated" : "White is stalemated";
        return inCheck ? "Black is checkmated" : "Black is stalemated";
    });
}

inline std::unique_ptr<ComputerChessPlayer> RepeatablePlayer(SearchReporter& reporter) {
    auto player = std::make_unique<ComputerChessPlayer>(reporter);
    player->Configure(RepeatableOptions());
    return player;
}

inline std::string CoordinateText(Move move, bool whiteToMove) {
    char text[8];
    FormatCoordinateMove(move, whiteToMove, text);
    return text;
}
