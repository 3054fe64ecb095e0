#include "search/bench.h"

#include <cstdio>
#include <memory>

#include "core/fen.h"
#include "core/notation.h"
#include "core/random.h"
#include "search/bench_positions.h"
#include "search/computer_player.h"
#include "search/search_limits.h"

namespace {

// Ties among the best root moves are broken by the player's random numbers;
// one sequence from a fixed seed, running on from player to player, makes
// every run pick the same moves.
constexpr std::uint32_t BenchSeed = 1;

}  // namespace

bool RunBenchSearches(int depth, SearchReporter& reporter, std::vector<BenchResult>& results, std::string& error) {
    ChessRandom random(BenchSeed);
    int index = 0;
    for (const char* fen : bench::Positions) {
        ++index;
        ChessBoard board;
        if (!SetBoardFromFen(board, fen, error)) {
            error = "position " + std::to_string(index) + ": " + error;
            return false;
        }
        auto player = std::make_unique<ComputerChessPlayer>(reporter);
        player->Configure(RepeatableOptions());
        player->SetRandom(random);
        SearchLimits limits;
        limits.depth = depth;
        const SearchResult result = player->Search(board, limits);
        random = player->Random();

        char text[8];
        FormatCoordinateMove(result.move, board.whiteToMove, text);
        char line[96];
        std::snprintf(line, sizeof line, "%2d %-6s score %6d depth %2d nodes %10d", index, text,
                      int(result.move.score), result.depth, int(result.nodes));
        results.push_back({line, result.nodes});
    }
    return true;
}
