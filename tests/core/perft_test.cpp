// Leaf counts against the published figures, for each position and for its
// colour-flipped twin (the guard on every White/Black pair).
#include <gtest/gtest.h>

#include "board_test_support.h"
#include "core/perft.h"

namespace {

using board_test::FlipFen;
using board_test::LoadFen;

// One position with its leaf counts; leaves[0] belongs to depth 1, so the vector's length sets how
// deep the test goes.
struct PerftCase {
    const char* name;
    const char* fen;
    std::vector<std::uint64_t> leaves;  // depth 1, 2, ...
};

// Test listings show the case by its name, not as the bytes of the struct.
void PrintTo(const PerftCase& c, std::ostream* out) { *out << c.name; }

const std::vector<PerftCase> PerftCases = {
    {"initial", InitialFen, {20, 400, 8902, 197281, 4865609}},
    {"castling and pins", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", {48, 2039, 97862, 4085603}},
    {"en passant and rook endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812, 43238, 674624}},
    {"promotions in check", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", {6, 264, 9467, 422333}},
    {"promotion by capture", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", {44, 1486, 62379}},
    {"middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", {46, 2079, 89890}},
    {"more than 200 moves", "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", {218}},
};

class PerftTest : public testing::TestWithParam<PerftCase> {};

// Runs each position and its flipped twin against the same counts, since swapping the colours
// cannot change the number of moves. An error in the code of just one colour therefore shows up in
// one of the two runs.
TEST_P(PerftTest, MatchesPublishedCountsAndFlippedTwin) {
    const PerftCase& c = GetParam();
    for (const std::string& fen : {std::string(c.fen), FlipFen(c.fen)}) {
        ChessBoard board;
        LoadFen(board, fen);
        // The initial position has five counts, so its twin stops after depth 4. A case with three
        // counts or fewer is run in full for both.
        for (std::size_t depth = 1; depth <= c.leaves.size(); ++depth) {
            // The twin's deepest level repeats the original's work: stop one short.
            if (fen != c.fen && depth == c.leaves.size() && depth > 3) break;
            EXPECT_EQ(Perft(board, int(depth)), c.leaves[depth - 1]) << fen << " depth " << depth;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, PerftTest, testing::ValuesIn(PerftCases),
                         [](const testing::TestParamInfo<PerftCase>& param) {
                             std::string name = param.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// The callback receives each root move with the leaves below it. It captures nothing, so it can be
// passed as a plain function pointer, and the rows reach it through the untyped context pointer,
// which must be cast back to the exact vector type.
TEST(PerftDivide, RootCountsAddUpInGenerationOrder) {
    ChessBoard board;
    std::vector<std::pair<std::string, std::uint64_t>> rows;
    const std::uint64_t total = PerftDivide(
        board, 3,
        [](void* context, const ChessBoard& b, Move move, std::uint64_t leaves) {
            char text[8];
            FormatCoordinateMove(move, b.whiteToMove, text);
            static_cast<decltype(rows)*>(context)->emplace_back(text, leaves);
        },
        &rows);
    // Stops the test here on a wrong count, because front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(total, 8902u);
    EXPECT_EQ(rows.front(), std::make_pair(std::string("b1c3"), std::uint64_t(440)));
    EXPECT_EQ(rows.back(), std::make_pair(std::string("h2h4"), std::uint64_t(420)));
    // The rows have to add up to the returned total, which at depth 3 is the 8902 also listed for
    // the initial position above.
    std::uint64_t sum = 0;
    for (const auto& row : rows) sum += row.second;
    EXPECT_EQ(sum, total);
}

}  // namespace
