#include "search/bench.h"

#include <cstdio>
#include <memory>

#include "core/fen.h"
#include "core/notation.h"
#include "core/random.h"
#include "search/bench_positions.h"
#include "search/computer_player.h"

namespace {

// Ties among the best root moves are broken by the player's random numbers;
// one sequence from a fixed seed, running on from player to player, makes
// every run pick the same moves.
constexpr std::uint32_t BenchSeed = 1;

}  // namespace

bool RunBenchSearches(int depth, ChessUI& ui, std::vector<BenchResult>& results, std::string& error) {
    RandomGenerator random(BenchSeed);
    int index = 0;
    for (const char* fen : bench::Positions) {
        ++index;
        ChessBoard board;
        if (!SetBoardFromFen(board, fen, error)) {
            error = "position " + std::to_string(index) + ": " + error;
            return false;
        }
        auto player = std::make_unique<ComputerChessPlayer>(ui);
        player->useOpeningBook = false;
        player->useLearnTree = false;
        player->allowResign = false;
        player->SetSearchDepth(depth);
        player->random = random;
        Move move;
        std::int32_t timeSpent = 0;
        player->ChooseMove(board, move, timeSpent);
        random = player->random;

        char text[8];
        FormatCoordinateMove(move, board.whiteToMove, text);
        char line[96];
        std::snprintf(line, sizeof line, "%2d %-6s score %6d depth %2d nodes %10d", index, text, int(move.score),
                      int(player->lastCompletedDepth), int(player->visitedNodes));
        results.push_back({line, player->visitedNodes});
    }
    return true;
}
