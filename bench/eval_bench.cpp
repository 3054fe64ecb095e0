// Cost of one static evaluation: the positional terms alone, the normal
// evaluator with and without them (a window far from the score makes it
// return after the material term), and the bare-king evaluator.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/board_traits.h"
#include "core/fen.h"
#include "eval/positional.h"
#include "search/computer_player.h"
#include "ui/silent_ui.h"

namespace {

const char* const Positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
    "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1",
    "5k2/6pp/p1qN4/1p1p4/3P4/2PKP2Q/PP3r2/3R4 b - - 0 1",
    "8/5pk1/6p1/8/8/1r4P1/5PK1/R7 w - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
};

std::vector<std::unique_ptr<ChessBoard>> Boards(benchmark::State& state, const std::vector<std::string>& fens) {
    std::vector<std::unique_ptr<ChessBoard>> boards;
    for (const std::string& fen : fens) {
        auto board = std::make_unique<ChessBoard>();
        std::string error;
        if (!SetBoardFromFen(*board, fen, error)) state.SkipWithError(error.c_str());
        boards.push_back(std::move(board));
    }
    return boards;
}

std::vector<std::string> BenchFens() { return {std::begin(Positions), std::end(Positions)}; }

void BM_PositionalEval(benchmark::State& state) {
    auto boards = Boards(state, BenchFens());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PositionalEval(*boards[i]));
        i = (i + 1) % boards.size();
    }
    state.SetItemsProcessed(state.iterations());
}

// alpha and beta as the search would pass them; the wide window always runs
// the positional terms, the far one always takes the lazy return.
void RunEvaluator(benchmark::State& state, Score alpha, Score beta) {
    auto boards = Boards(state, BenchFens());
    SilentReporter ui;
    ComputerChessPlayer player(ui);
    std::size_t i = 0;
    for (auto _ : state) {
        ChessBoard& board = *boards[i];
        benchmark::DoNotOptimize(
            WithSide(board.whiteToMove, [&]<Side S>() { return player.ToMoveEval<S>(board, 1, alpha, beta); }));
        i = (i + 1) % boards.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FullEvaluation(benchmark::State& state) { RunEvaluator(state, -32000, 32000); }
void BM_LazyEvaluation(benchmark::State& state) { RunEvaluator(state, 20000, 20001); }

void BM_EndgameEval(benchmark::State& state) {
    auto boards = Boards(state, {"4k3/8/4K3/8/8/8/8/7R w - - 0 1", "8/8/8/3k4/8/8/2Q5/K7 b - - 0 1"});
    SilentReporter ui;
    ComputerChessPlayer player(ui);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(player.EndgameEval(*boards[i], 1, -32000, 32000));
        i = (i + 1) % boards.size();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_PositionalEval);
BENCHMARK(BM_FullEvaluation);
BENCHMARK(BM_LazyEvaluation);
BENCHMARK(BM_EndgameEval);

}  // namespace
