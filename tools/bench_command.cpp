// tolvane-tool bench [DEPTH]: fixed-depth searches of a built-in set of
// positions, each by a fresh player on a cleared table. The total of visited
// nodes is a signature of the search: the same on every run and in every
// build, and it changes only when the search or the evaluation does.
#include <chrono>
#include <cstdio>
#include <string>

#include "core/fen.h"
#include "core/random.h"
#include "search/bench_positions.h"
#include "search_support.h"
#include "tool_command.h"

namespace {

constexpr int DefaultBenchDepth = 4;
constexpr int MaxBenchDepth = 20;
// Ties among the best root moves are broken by the program's random numbers;
// a fixed seed makes every run pick the same moves.
constexpr std::uint32_t BenchSeed = 1;


int RunBench(int argc, char** argv) {
    long depth = DefaultBenchDepth;
    if (argc > 2) {
        std::fprintf(stderr, "bench: one DEPTH at most\n");
        PrintToolUsage("bench", stderr);
        return 2;
    }
    if (argc == 2) {
        if (!ReadWholeNumber(argv[1], 0, MaxBenchDepth, depth)) {
            std::fprintf(stderr, "bench: DEPTH must be a whole number from 0 to %d, not '%s'\n", MaxBenchDepth,
                         argv[1]);
            return 2;
        }
    }

    SeedChessRandom(BenchSeed);
    long long total = 0;
    const auto start = std::chrono::steady_clock::now();
    int index = 0;
    for (const char* fen : bench::Positions) {
        ++index;
        ChessBoard board;
        std::string error;
        if (!SetBoardFromFen(board, fen, error)) {
            std::fprintf(stderr, "bench: position %d: %s\n", index, error.c_str());
            return 1;
        }
        ToolSearchUI ui(false);
        auto player = RepeatablePlayer(ui);
        player->SetSearchDepth(int(depth));
        Move move;
        std::int32_t timeSpent = 0;
        player->ChooseMove(board, move, timeSpent);
        total += player->visitedNodes;
        std::printf("%2d %-6s score %6d depth %2d nodes %10d\n", index,
                    CoordinateText(move, board.whiteToMove).c_str(), int(move.score),
                    int(player->lastCompletedDepth), int(player->visitedNodes));
    }
    PrintTotalAndRate(total, start, "nodes");
    return 0;
}

RegisterToolCommand registration{
    "bench", "bench [DEPTH]", "fixed-depth searches of built-in positions; node total",
    "Searches 30 built-in positions to DEPTH (0 to 20, default 4), each by a fresh\n"
    "player on a cleared transposition table, book and learning off. One line per\n"
    "position, then 'Nodes searched: N', the search's signature: the same on every\n"
    "run and in every build. Time and nodes per second go to standard error.\n"
    "Exit status: 0, 1 when a built-in position does not read, 2 for a bad DEPTH.\n",
    RunBench};

}  // namespace
