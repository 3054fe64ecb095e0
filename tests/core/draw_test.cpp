#include <gtest/gtest.h>

#include "board_test_support.h"

namespace {

using namespace board_test;

TEST(Draw, RepetitionCountedFromTheBucketAndConfirmed) {
    ChessBoard board;
    int count = -1;
    EXPECT_FALSE(board.IsDefiniteDraw(&count));
    EXPECT_EQ(count, 1);
    PlayMoves(board, "g1f3 g8f6 f3g1 f6g8");
    EXPECT_FALSE(board.IsDefiniteDraw(&count));
    EXPECT_EQ(count, 2);
    PlayMoves(board, "g1f3 g8f6 f3g1 f6g8");
    EXPECT_EQ(board.NumberOfRepetitions(), 3);
    EXPECT_TRUE(board.IsDefiniteDraw(&count));
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(board.IsDefiniteDraw());
}

// The kings' walk back home changes the flags: the position after it counts
// its own returns only, not the look-alike after 1. e4 e5.
TEST(Draw, RepetitionNeedsEqualFlags) {
    ChessBoard board;
    PlayMoves(board, "e2e4 e7e5 e1e2 e8e7 e2e1 e7e8");
    EXPECT_EQ(board.NumberOfRepetitions(), 1);
    PlayMoves(board, "e1e2 e8e7 e2e1 e7e8");
    EXPECT_EQ(board.NumberOfRepetitions(), 2);
}

// An unrelated position in the same bucket raises the counter; the exact
// count keeps the position from being called a draw.
TEST(Draw, BucketCollisionIsConfirmedByReplay) {
    ChessBoard board;
    PlayMoves(board, "g1f3 g8f6 f3g1 f6g8");
    board.repetitionTable[board.hashCode % RepetitionTableSize] += 1;  // stands for the colliding position
    int count = -1;
    EXPECT_FALSE(board.IsDefiniteDraw(&count));
    EXPECT_EQ(count, 2);
}

// A board set up from a FEN counts repetitions from that position, not from
// the initial one; a copy and a board set up again keep counting right.
TEST(Draw, RepetitionCountedFromTheFenPosition) {
    ChessBoard board;
    LoadFen(board, "r1bqkb1r/pppp1ppp/2n2n2/4p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R w KQkq - 4 4");
    PlayMoves(board, "f3g1 f6g8");
    EXPECT_EQ(board.NumberOfRepetitions(), 1);
    PlayMoves(board, "g1f3 g8f6");
    int count = -1;
    EXPECT_FALSE(board.IsDefiniteDraw(&count));
    EXPECT_EQ(count, 2);
    PlayMoves(board, "f3g1 f6g8");
    EXPECT_EQ(board.NumberOfRepetitions(), 2);
    PlayMoves(board, "g1f3 g8f6");
    EXPECT_TRUE(board.IsDefiniteDraw(&count));
    EXPECT_EQ(count, 3);
    ChessBoard copy(board);
    EXPECT_EQ(copy.NumberOfRepetitions(), 3);

    LoadFen(board, "4k3/4p3/8/8/8/8/4P3/4K3 b - - 0 1");
    PlayMoves(board, "e8d8 e1d1 d8e8 d1e1");
    EXPECT_EQ(board.NumberOfRepetitions(), 2);
    board.Init();
    PlayMoves(board, "g1f3 g8f6 f3g1 f6g8");
    EXPECT_EQ(board.NumberOfRepetitions(), 2);
}

TEST(Draw, InsufficientMaterial) {
    struct Case {
        const char* fen;
        bool draw;
    };
    const Case cases[] = {
        {"8/8/4k3/8/8/3K4/8/8 w - - 0 1", true},
        {"8/8/4k3/8/8/3KB3/8/8 w - - 0 1", true},
        {"8/8/4k3/8/8/3KNN2/8/8 w - - 0 1", true},
        {"8/8/4kn2/8/8/3KB3/8/8 w - - 0 1", true},
        {"8/8/4kn2/8/8/3KBB2/8/8 w - - 0 1", true},
        {"8/8/4kbb1/8/8/3K4/8/8 w - - 0 1", false},
        {"8/8/4kbn1/8/8/3K4/8/8 w - - 0 1", false},
        {"8/8/4k3/8/8/3KBB2/8/8 w - - 0 1", false},
        {"8/8/4k3/8/8/3K4/8/7R w - - 0 1", false},
        {"8/8/4k3/8/8/3K4/7P/8 w - - 0 1", false},
        {"8/8/4kq2/8/8/3KB3/8/8 w - - 0 1", false},
    };
    for (const Case& c : cases) {
        for (const bool flipped : {false, true}) {
            ChessBoard board;
            const std::string fen = flipped ? FlipFen(c.fen) : c.fen;
            LoadFen(board, fen);
            int count = -1;
            EXPECT_EQ(board.IsDefiniteDraw(&count), c.draw) << fen;
            if (c.draw) {
                EXPECT_EQ(count, 0) << fen;
            }
        }
    }
}

// The rule counts the capture or pawn move itself, so the draw comes 99
// plies after it; a half-move clock of 99 stands for those plies.
TEST(Draw, FiftyMoveRule) {
    ChessBoard board;
    LoadFen(board, "8/8/4k3/8/8/3K4/7P/7r w - - 98 80");
    EXPECT_FALSE(board.IsDefiniteDraw());
    PlayMoves(board, "d3d4");
    EXPECT_TRUE(board.IsDefiniteDraw());

    ChessBoard played;
    LoadFen(played, "8/8/4k3/8/8/3K4/7P/7r w - - 0 1");
    PlayMoves(played, "h2h3");
    const char* shuffle[4] = {"e6e7", "d3d4", "e7e6", "d4d3"};
    std::string line;
    for (int ply = 0; ply < 98; ++ply) line += std::string(shuffle[ply % 4]) + " ";
    // The shuffle repeats positions; clearing the counters keeps the
    // repetition rule out of this test.
    PlayMoves(played, line);
    std::fill(played.repetitionTable, played.repetitionTable + RepetitionTableSize, std::uint8_t(0));
    EXPECT_FALSE(played.IsDefiniteDraw()) << "98 plies after the pawn move";
    PlayMoves(played, "e7e6");
    std::fill(played.repetitionTable, played.repetitionTable + RepetitionTableSize, std::uint8_t(0));
    EXPECT_TRUE(played.IsDefiniteDraw()) << "99 plies after the pawn move";
}

}  // namespace
