#include <gtest/gtest.h>

#include "eval/king_safety.h"
#include "eval_fixture.h"

namespace {

// A king term in a position and the other colour's king term in the flipped
// twin; they differ only where the corner rules are one-sided.
struct KingCase {
    const char* fen;
    Side king;
    int expected;
    int twinExpected;
};

Score KingTermOf(const ChessBoard& board, Side side) {
    return side == Side::White ? WhiteKingTerm(board) : BlackKingTerm(board);
}

void CheckKingCases(std::initializer_list<KingCase> cases) {
    for (const KingCase& c : cases) {
        SCOPED_TRACE(c.fen);
        EXPECT_EQ(KingTermOf(*BoardFromFen(c.fen), c.king), c.expected);
        EXPECT_EQ(KingTermOf(*BoardFromFen(FlipFen(c.fen)), Opponent(c.king)), c.twinExpected);
    }
}

constexpr Side W = Side::White, B = Side::Black;

TEST(KingTerm, CastlingProspects) {
    CheckKingCases({
        {InitialFen, W, 20, 20},
        {InitialFen, B, 20, 20},
        // Both rights and clear squares: 6 + 6 + 20 + 15.
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", W, 47, 47},
        {"r3k2r/8/8/8/8/8/8/RN2K1NR w KQkq - 0 1", W, 36, 36},
        // One right left: 12 + 15 either way.
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", W, 27, 27},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1", W, 27, 27},
    });
    // Both rooks gone from home while the king has not moved: nothing.
    auto board = BoardFromFen(InitialFen);
    board->flags |= WKRMoved | WQRMoved;
    EXPECT_EQ(WhiteKingTerm(*board), 0);
}

TEST(KingTerm, ShelterOfAMovedKing) {
    CheckKingCases({
        // Castled behind f2, g2, h2: 20 + 25 + 20.
        {"3qkn2/8/8/8/8/8/5PPP/5RK1 w - - 0 1", W, 65, 65},
        // No g-pawn and a black rook on the g-file: 20 - 35 - 23 + 20.
        {"3qkn2/6r1/8/8/8/8/5P1P/5RK1 w - - 0 1", W, -18, -18},
        // The queen and rook on the open f-file both count: -15 - 46 + 25 + 20.
        {"n3kr2/5q2/8/8/8/8/6PP/6K1 w - - 0 1", W, -16, -16},
        // On h1 the missing east file always costs 29...
        {"3qkn2/8/8/8/8/8/6PP/7K w - - 0 1", W, 16, 16},
        // ...on a1 the border covers the west file.
        {"3qkn2/8/8/8/8/8/PP6/K7 w - - 0 1", W, 45, 45},
        // d1 and e1 take no shield.
        {"3qkn2/8/8/8/8/8/8/3K4 w - - 0 1", W, 0, 0},
        // Open files count up to rank 4 only.
        {"3qkn2/8/8/8/4K3/8/8/8 w - - 0 1", W, -102, -102},
        {"3qkn2/8/8/4K3/8/8/8/8 w - - 0 1", W, 0, 0},
    });
}

TEST(KingTerm, CornerPatternsAreOneSidedOnBAndFG) {
    CheckKingCases({
        // White's b1 punishes a rook on b2, Black's b8 one on a7, not b7.
        {"3qkn2/8/8/8/8/8/PRP5/1K6 w - - 0 1", W, -25, 5},
        {"3qkn2/8/8/8/8/8/R1P5/1K6 w - - 0 1", W, -30, -60},
        // The defending knight on f3 counts for a white king on f1 or g1 only.
        {"3qkn2/8/8/8/8/5N2/5PPP/6K1 w - - 0 1", W, 75, 65},
        {"3qkn2/8/8/8/8/5N2/4PPP1/5K2 w - - 0 1", W, 75, 65},
        // On c1 and h1 the corner mirrors exactly.
        {"3qkn2/8/8/8/8/5N2/6PP/7K w - - 0 1", W, 26, 26},
        {"3qkn2/8/8/8/8/8/PPPP4/RRK5 w - - 0 1", W, 5, 5},
    });
}

TEST(KingTerm, OppositionWhenNoAttackIsLeft) {
    CheckKingCases({
        {"8/8/4k3/8/4K3/8/8/8 w - - 0 1", W, 20, 20},
        {"8/8/4k3/8/4K3/8/8/8 w - - 0 1", B, 0, 0},
        {"8/8/4k3/8/4K3/8/8/8 b - - 0 1", W, 0, 0},
        {"8/8/4k3/8/4K3/8/8/8 b - - 0 1", B, 20, 20},
        // Two files apart on one rank is opposition too; three ranks apart is not.
        {"8/8/8/8/4K1k1/8/8/8 w - - 0 1", W, 20, 20},
        {"8/4k3/8/8/4K3/8/8/8 w - - 0 1", W, 0, 0},
    });
}

}  // namespace
