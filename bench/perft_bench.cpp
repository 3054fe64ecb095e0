// Move generation and make/unmake speed: perft leaves per second on the
// initial position (depth 6) and on a position full of castling, pins and
// en passant (depth 5). A wrong leaf count fails the run.
#include <benchmark/benchmark.h>

#include <string>

#include "core/fen.h"
#include "core/perft.h"

namespace {

void RunPerft(benchmark::State& state, const char* fen, int depth, std::uint64_t expected) {
    ChessBoard board;
    std::string error;
    if (!SetBoardFromFen(board, fen, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = Perft(board, depth);
        benchmark::DoNotOptimize(leaves);
    }
    if (leaves != expected) state.SkipWithError("wrong leaf count");
    state.counters["leaves"] = double(leaves);
    state.counters["leaves/s"] =
        benchmark::Counter(double(leaves) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PerftInitialDepth6(benchmark::State& state) { RunPerft(state, InitialFen, 6, 119060324); }

void BM_PerftCastlingAndPinsDepth5(benchmark::State& state) {
    RunPerft(state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 193690690);
}

BENCHMARK(BM_PerftInitialDepth6)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_PerftCastlingAndPinsDepth5)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
