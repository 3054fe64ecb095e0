// The material table, the material balance, attack force and the king tables.
#include "eval/material.h"
#include "eval_fixture.h"

namespace {

TEST(MaterialTable, CheckValuesAndShape) {
    EXPECT_EQ(MaterialTable[35], -381);
    EXPECT_LT(MaterialTable[63], 0);  // 64 is the first entry that is not negative
    EXPECT_EQ(MaterialTable[64], 11);
    EXPECT_EQ(MaterialTable[423], 4230);
    EXPECT_EQ(MaterialTable[433], 4330);
    EXPECT_EQ(MaterialTable[1073], 8838);
    for (int i = 0; i < 35; ++i) EXPECT_EQ(MaterialTable[i], 0) << i;
    for (int i = 36; i < MaterialTableSize; ++i) EXPECT_GT(MaterialTable[i], MaterialTable[i - 1]) << i;
}

TEST(MaterialScore, TradingDownWhenAheadRaisesTheScore) {
    struct Case {
        const char* what;
        int white, black, score;
    };
    const Case cases[] = {
        {"a pawn ahead at full material", 433, 423, 100},
        {"king, rook and pawn against king and rook", 95, 85, 131},
        {"king and rook against a bare king", 85, 35, 672},
        {"king and queen against a bare king", 125, 35, 1193},
        {"the same a pawn down", 423, 433, -100},
    };
    for (const Case& c : cases) EXPECT_EQ(MaterialScore(c.white, c.black), c.score) << c.what;
    // The largest difference still fits in 16 bits.
    EXPECT_EQ(MaterialScore(1073, 35), 8838 + 381);
}

TEST(HasAttackForce, QueenOrTwoRooksWithAMinorPiece) {
    struct Case {
        const char* fen;
        bool white, black;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true, true},
        {"4k3/8/8/8/8/8/8/2Q1KN2 w - - 0 1", true, false},  // queen and knight
        {"4k3/8/8/8/8/8/8/R1B1K2R w - - 0 1", true, false},  // two rooks and a bishop
        {"3qk3/8/8/8/8/8/8/R1B1K3 w - - 0 1", false, false},  // one rook; a queen alone
        {"r2qk3/8/8/8/8/8/8/1NBQK3 w - - 0 1", true, false},  // black's rook and queen have no minor
    };
    for (const Case& c : cases) {
        auto board = BoardFromFen(c.fen);
        EXPECT_EQ(HasAttackForce<Side::White>(*board), c.white) << c.fen;
        EXPECT_EQ(HasAttackForce<Side::Black>(*board), c.black) << c.fen;
        EXPECT_EQ(WithSide(Side::Black, [&]<Side S>() { return HasAttackForce<S>(*board); }), c.black) << c.fen;
    }
}

TEST(KingTables, LaidOutRankEightFirstWithBlackMirroredOrNot) {
    // The shelter table mirrors for Black.
    EXPECT_EQ(KingShelterTable<Side::White>[Sq("e1")], -16);
    EXPECT_EQ(KingShelterTable<Side::Black>[Sq("e8")], -16);
    EXPECT_EQ(KingShelterTable<Side::White>[Sq("a8")], -350);
    EXPECT_EQ(KingShelterTable<Side::Black>[Sq("a1")], -350);
    EXPECT_EQ(KingShelterTable<Side::White>[Sq("g1")], 13);
    EXPECT_EQ(KingShelterTable<Side::Black>[Sq("g8")], 13);
    // The activity tables are the colours' own: Black's rank 4 is White's
    // rank 6, not the mirror of White's rank 5.
    EXPECT_EQ(KingActivityTable<Side::White>[Sq("e5")], 20);
    EXPECT_EQ(KingActivityTable<Side::White>[Sq("e6")], 15);
    EXPECT_EQ(KingActivityTable<Side::Black>[Sq("e4")], 15);
    EXPECT_EQ(KingActivityTable<Side::Black>[Sq("e3")], 20);
    EXPECT_EQ(KingActivityTable<Side::White>[Sq("a8")], -35);
    EXPECT_EQ(KingActivityTable<Side::Black>[Sq("a1")], -35);
    EXPECT_EQ(KingActivityTable<Side::Black>[Sq("b7")], -10);
    EXPECT_EQ(KingActivityTable<Side::White>[Sq("b2")], -10);
}

}  // namespace
