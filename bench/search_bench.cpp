// Speed of the search: visited nodes per second over the bench positions at
// a fixed depth, each searched by a fresh player on a cleared table.
#include <benchmark/benchmark.h>

#include <string>

#include "core/fen.h"
#include "search/bench_positions.h"
#include "search/computer_player.h"
#include "ui/silent_ui.h"

namespace {

void BM_SearchBenchPositions(benchmark::State& state) {
    const int depth = int(state.range(0));
    SilentReporter ui;
    long long nodes = 0;
    for (auto _ : state) {
        for (const char* fen : bench::Positions) {
            state.PauseTiming();
            ChessBoard board;
            std::string error;
            if (!SetBoardFromFen(board, fen, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            auto player = std::make_unique<ComputerChessPlayer>(ui);
            player->Configure(RepeatableOptions());
            SearchLimits limits;
            limits.depth = depth;
            state.ResumeTiming();
            nodes += player->Search(board, limits).nodes;
        }
    }
    state.counters["nodes/s"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
    state.counters["nodes"] = benchmark::Counter(double(nodes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SearchBenchPositions)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
