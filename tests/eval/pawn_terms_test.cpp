#include <gtest/gtest.h>

#include "eval/pawn_terms.h"
#include "eval_fixture.h"

namespace {

// Each value is checked for the pawn and, mirrored, for the other colour's
// pawn in the flipped twin.
TEST(PawnTerm, WorkedCases) {
    const TermCase cases[] = {
        // Passed on rank 7 guarded by d6: 40 + 150 - 8.
        {"k7/4P3/3P4/8/8/8/8/4K3 w - - 0 1", "e7", 182, 182},
        // A knight in front costs 8 more.
        {"k3n3/4P3/3P4/8/8/8/8/4K3 w - - 0 1", "e7", 174, 174},
        // Alone: -12 isolated, 18 - 8 unsupported, 150 halved, -8 - 8.
        {"k3n3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7", 57, 57},
        // Doubled rear pawn: -1 - 14 - 12; the front one is passed: 7 - 12 + 10 - 8 - 8.
        {"k7/8/8/8/4P3/8/4P3/4K3 w - - 0 1", "e2", -27, -27},
        {"k7/8/8/8/4P3/8/4P3/4K3 w - - 0 1", "e4", -3, -3},
        // An enemy pawn on a neighbouring file ahead stops it being passed...
        {"k7/8/2p5/3P4/8/8/8/4K3 w - - 0 1", "d5", -9, -9},
        // ...one beside it does not: 3 - 12 + 10 + 25 - 8.
        {"k7/8/8/3P4/2p5/8/8/4K3 w - - 0 1", "d5", 18, 18},
        // Guarded from both sides: 3 + 45 + 50 - 8.
        {"k7/8/8/4P3/3P1P2/8/8/4K3 w - - 0 1", "e5", 90, 90},
        // Pawn fork of two knights: 7 - 12 + 10 + 30 - 8.
        {"k7/8/8/3n1n2/4P3/8/8/4K3 w - - 0 1", "e4", 27, 27},
        // King pattern, east: -12 isolated, +10 blocked on rank 6, 15 + 5 + 5 + 50.
        // Black's blocked pawn gets its 10 on rank 2, not on rank 3.
        {"5k2/4p3/4P1Q1/8/8/8/8/4K3 w - - 0 1", "e6", 73, 63},
        {"k7/3p4/3P4/8/8/8/8/4K3 w - - 0 1", "d6", -2, -12},
        // West pattern for a rook-file pawn: g7, f6, e7 take part; queen on f6.
        {"6k1/8/5Q1P/8/8/8/8/4K3 w - - 0 1", "h6", 77, 77},
        {"6k1/8/7P/8/8/8/8/R3K3 w - - 0 1", "h6", 27, 27},
        // East pattern ending at the border: 15 + 5 + 3.
        {"7k/8/6P1/8/8/8/8/R3K3 w - - 0 1", "g6", 50, 50},
        // King two files away: 5.
        {"6k1/8/4P3/8/8/8/8/4K3 w - - 0 1", "e6", 32, 32},
    };
    for (const TermCase& c : cases) CheckTermCase(c);
}

TEST(PawnTerm, InitialPawnsSumToMinusTwentyEachSide) {
    auto board = BoardFromFen(InitialFen);
    int white = 0, black = 0;
    for (int file = 0; file < 8; ++file) {
        white += WhitePawnTerm(*board, MakeSquare(file, 1));
        black += BlackPawnTerm(*board, MakeSquare(file, 6));
    }
    EXPECT_EQ(white, -20);
    EXPECT_EQ(black, -20);
}

}  // namespace
