#include <gtest/gtest.h>

#include "eval/piece_terms.h"
#include "eval_fixture.h"

namespace {

// Every piece term mirrors exactly, so the twin's value is the same.
void CheckMirroredCases(std::initializer_list<TermCase> cases) {
    for (const TermCase& c : cases) CheckTermCase(c);
}

TEST(KnightTerm, TableForksAndKingPressure) {
    CheckMirroredCases({
        {"rnbqkbnr/pppppppp/8/8/8/2N5/PPPPPPPP/R1BQKBNR w KQkq - 0 1", "c3", 5, 5},
        // Fork of king f7 and queen d7: table 10, near the king 8, fork 413,
        // and g6 lies beside the king: 5.
        {"8/3q1k2/8/4N3/8/8/8/4K3 b - - 0 1", "e5", 436, 436},
        {"8/3r1k2/8/4N3/8/8/8/4K3 b - - 0 1", "e5", 156, 156},
        // Without the king: two rooks 133, two queens 413, one queen nothing.
        {"k7/3r1r2/8/4N3/8/8/8/4K3 w - - 0 1", "e5", 143, 143},
        {"k7/3q1q2/8/4N3/8/8/8/4K3 w - - 0 1", "e5", 423, 423},
        {"k7/3q4/8/4N3/8/8/8/4K3 w - - 0 1", "e5", 10, 10},
    });
}

TEST(BishopTerm, MobilityPinsAndBlockedDevelopment) {
    CheckMirroredCases({
        // Shut in by its own pawns and the border: -6 - 20.
        {InitialFen, "c1", -26, -26},
        // Table 5 and nine free squares.
        {"4k3/8/8/8/8/8/1B6/4K3 w - - 0 1", "b2", 14, 14},
        // A black pawn on e7 guards f6.
        {"4k3/4p3/8/8/8/8/1B6/4K3 w - - 0 1", "b2", 13, 13},
        // Table 4, mobility 7, the knight on d7 is beside the king (6) and
        // pinned against it (12), king within three steps (5).
        {"4k3/3n4/8/1B6/8/8/8/4K3 w - - 0 1", "b5", 34, 34},
        // f1 behind the e2 pawn with e3 and d3 taken: -6 + 2 - 20 - 7.
        {"4k3/8/8/8/8/3NN3/4P3/4KB2 w - - 0 1", "f1", -31, -31},
    });
}

TEST(RookTerm, FilesRanksAndPins) {
    CheckMirroredCases({
        {InitialFen, "a1", -15, -15},
        {InitialFen, "h1", -15, -15},
        // File walk stops on the enemy pawn on rank 7: 3; on rank 6: 2 + 6.
        {"k7/4p3/8/8/8/8/8/K3R3 w - - 0 1", "e1", 3, 3},
        {"k7/8/4p3/8/8/8/8/K3R3 w - - 0 1", "e1", 8, 8},
        // An empty file stops on rank 7 (3); the twin is a black rook whose
        // walk stops on a2, with no extra bonus.
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1", 3, 3},
        // 2 + 6 for the file, knight pinned against the queen 9, against the king 13.
        {"3qk3/8/8/3n4/8/8/8/K2R4 w - - 0 1", "d1", 17, 17},
        {"4k3/8/8/4n3/8/8/8/K3R3 w - - 0 1", "e1", 21, 21},
        // Seventh rank 12, and the bishop on d7 beside the king 7.
        {"4k3/R2b4/8/8/8/8/8/4K3 w - - 0 1", "a7", 19, 19},
        // A rook beside another on its west: 3 + 2; backed by the queen: 3 + 4.
        {"1k6/8/8/8/8/8/8/R2R3K w - - 0 1", "d1", 5, 5},
        {"k7/8/8/8/8/8/3R4/3Q3K w - - 0 1", "d2", 7, 7},
        // Hemmed in on the rank only: 3 - 5.
        {"k7/8/8/8/8/8/8/1NRB3K w - - 0 1", "c1", -2, -2},
    });
}

TEST(QueenTerm, NearnessAndLinesToTheKing) {
    CheckMirroredCases({
        // Table -3, next to the king 18.
        {"4k3/3Q4/8/8/8/8/8/4K3 b - - 0 1", "d7", 15, 15},
        // The pawn in front of the king is pressure (9)...
        {"4k3/4p3/8/8/4Q3/8/8/4K3 w - - 0 1", "e4", 10, 10},
        // ...a knight beside the king is too, unless a pawn defends it.
        {"8/4k3/4n3/8/4Q3/8/8/4K3 w - - 0 1", "e4", 10, 10},
        {"8/3pk3/4n3/8/4Q3/8/8/4K3 w - - 0 1", "e4", 1, 1},
    });
}

TEST(KingZoneHit, BesideOrBeyondAndNotDefended) {
    auto board = BoardFromFen("8/3pk3/4n3/8/4Q3/8/8/4K3 w - - 0 1");
    const SquareIndex king = Sq("e7");
    EXPECT_TRUE(KingZoneHit<Side::White>(*board, Sq("d6"), king));   // empty, diagonally below
    EXPECT_TRUE(KingZoneHit<Side::White>(*board, Sq("f7"), king));   // beside
    EXPECT_FALSE(KingZoneHit<Side::White>(*board, Sq("e6"), king));  // knight defended by d7
    EXPECT_FALSE(KingZoneHit<Side::White>(*board, Sq("e8"), king));  // on the far side of the king
    EXPECT_FALSE(KingZoneHit<Side::White>(*board, Sq("e5"), king));  // two ranks away
    // For Black the zone lies on the other side of the white king.
    EXPECT_TRUE(KingZoneHit<Side::Black>(*board, Sq("e2"), Sq("e1")));
    EXPECT_FALSE(KingZoneHit<Side::Black>(*board, Sq("e3"), Sq("e1")));
}

}  // namespace
