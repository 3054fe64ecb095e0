// Making moves: the bookkeeping of special moves and the three check-test
// combinations. Exact restoration by unmake is walked over whole trees in
// tree_walk_test.cpp.
#include <gtest/gtest.h>

#include "board_test_support.h"
#include "core/board_check.h"
#include "core/hash.h"

namespace {

using namespace board_test;

Move FindMove(ChessBoard& board, const char* text) {
    Move move;
    EXPECT_TRUE(FindCoordinateMove(board, text, move)) << text;
    return move;
}

TEST(MakeMove, PromotionCapturingARookInTheCorner) {
    ChessBoard board;
    LoadFen(board, "r3k2r/6P1/8/8/8/8/8/4K3 w kq - 0 1");
    Move move = FindMove(board, "g7h8q");
    EXPECT_EQ(move.dest, int(SpecialPromoteCaptureEast) + Queen);
    const int wmaterial = board.wmaterial, bmaterial = board.bmaterial;
    UnmoveInfo info;
    board.MakeWhiteMove(move, info, true, true);
    EXPECT_EQ(board.flags & BKRMoved, BKRMoved);
    EXPECT_EQ(board.flags & BQRMoved, 0);
    EXPECT_EQ(board.bmaterial, bmaterial - 50);
    EXPECT_EQ(board.wmaterial, wmaterial + 80);
    EXPECT_EQ(board.board[SqH8], WQueen);
    EXPECT_TRUE(board.BlackInCheck());
    EXPECT_EQ(FindBoardInconsistency(board, true), nullptr);
}

// The castling bits a king move, a rook leaving its corner and a rook taken
// in its corner set, for each side (rows for White; each twin for Black).
TEST(MakeMove, CastlingBitsOfKingAndRookMoves) {
    struct Case {
        const char* move;
        std::uint16_t flags;
    };
    const Case cases[] = {
        {"e1f1", WKMoved},          {"h1g1", WKRMoved},           {"a1b1", WQRMoved},
        {"e1g1", WKMoved | WKRMoved}, {"e1c1", WKMoved | WQRMoved}, {"h1h8", WKRMoved | BKRMoved},
        {"a1a8", WQRMoved | BQRMoved},
    };
    const std::string fen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    for (const Case& c : cases) {
        for (const bool flipped : {false, true}) {
            std::string move = c.move;
            std::uint16_t flags = c.flags;
            if (flipped) {
                move[1] = char('1' + '8' - move[1]);
                move[3] = char('1' + '8' - move[3]);
                flags = std::uint16_t((flags & 0x07) << 4 | (flags & 0x70) >> 4);
            }
            ChessBoard board;
            LoadFen(board, flipped ? FlipFen(fen) : fen);
            PlayMoves(board, move);
            EXPECT_EQ(board.flags & ~(WInCheck | BInCheck), flags) << move;
        }
    }
}

// With the engine's fixed hash tables the products of the pieces after Kb1-a1
// here sum to 0, which the hash never is.
TEST(MakeMove, HashSumOfZeroBecomesAllOnes) {
    ChessBoard board;
    LoadFen(board, "8/b6k/8/5N2/8/8/3N2r1/1K6 w - - 0 1");
    const BoardSnapshot before(board);
    Move move = FindMove(board, "b1a1");
    UnmoveInfo info;
    board.MakeWhiteMove(move, info, true, true);
    std::uint32_t sum = 0;
    for (int square = 0; square < BoardCells; ++square)
        if (IsPlayingSquare(square)) sum += PieceSquareHash(board.board[square], square);
    ASSERT_EQ(sum, 0u) << "the position no longer sums to 0 with these hash tables";
    EXPECT_EQ(board.hashCode, 0xFFFFFFFFu);
    EXPECT_EQ(ComputeHashCode(board), 0xFFFFFFFFu);
    EXPECT_EQ(board.repetitionTable[0xFFFFFFFFu % RepetitionTableSize], 16);
    board.UnmakeWhiteMove(move, info);
    EXPECT_EQ(before.Difference(board), nullptr);
}

TEST(MakeMove, LastCaptureOrPawnMove) {
    ChessBoard board;
    LoadFen(board, "r3k2r/8/8/3p4/4P3/8/8/R3K2R w KQkq - 0 1");
    PlayMoves(board, "e1g1");
    EXPECT_EQ(board.lastCapOrPawn, -1) << "castling leaves it alone";
    PlayMoves(board, "e8c8");
    EXPECT_EQ(board.lastCapOrPawn, -1);
    PlayMoves(board, "e4d5");
    EXPECT_EQ(board.lastCapOrPawn, 2) << "a capture sets the ply before it";
    PlayMoves(board, "d8d5 a1b1");
    EXPECT_EQ(board.lastCapOrPawn, 3);
    PlayMoves(board, "h8h7");
    EXPECT_EQ(board.lastCapOrPawn, 3);
}

TEST(MakeMove, CheckBitsForEachCombination) {
    ChessBoard board;
    LoadFen(board, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    Move listMove = FindMove(board, "a1a8");
    EXPECT_TRUE(listMove.GivesCheck()) << "the legality filter marks checks";
    UnmoveInfo info;

    // Only the mover's bit is recomputed; Black's stays as it was.
    Move move = listMove;
    move.source &= 0x7F;
    board.MakeWhiteMove(move, info, true, false);
    EXPECT_FALSE(board.BlackInCheck());
    EXPECT_FALSE(move.GivesCheck());
    board.UnmakeWhiteMove(move, info);

    // The search's makes take the check from the mark alone.
    Move marked = listMove;
    board.MakeWhiteMove(marked, info, false, false);
    EXPECT_TRUE(board.BlackInCheck());
    board.UnmakeWhiteMove(marked, info);
    Move unmarked = listMove;
    unmarked.source &= 0x7F;
    board.MakeWhiteMove(unmarked, info, false, false);
    EXPECT_FALSE(board.BlackInCheck()) << "a hand-made move without the mark gives no check bit";
    board.UnmakeWhiteMove(unmarked, info);

    // Testing both sides sets the bit and marks the caller's move.
    board.MakeWhiteMove(move, info, true, true);
    EXPECT_TRUE(board.BlackInCheck());
    EXPECT_TRUE(move.GivesCheck());
    EXPECT_TRUE(board.prevMove.GivesCheck());
    EXPECT_TRUE(board.GetPastMove(0).GivesCheck());
}

TEST(MakeMove, RepetitionNibbles) {
    ChessBoard board;
    PlayMoves(board, "e2e4");
    EXPECT_EQ(board.repetitionTable[board.hashCode % RepetitionTableSize], 16);
    PlayMoves(board, "e7e5");
    EXPECT_EQ(board.repetitionTable[board.hashCode % RepetitionTableSize], 1);
}

// Sixteen occurrences of one position carry into the other nibble; unmaking
// takes the carry back out.
TEST(MakeMove, RepetitionCounterWrapsAndUnwinds) {
    ChessBoard board;
    const BoardSnapshot start(board);
    KnightShuffle line;
    line.Play(board, 64, true);
    EXPECT_EQ(board.repetitionTable[board.hashCode % RepetitionTableSize], 17);  // 17 = 16 + 1, carried
    line.UnmakeAll(board);
    EXPECT_EQ(start.Difference(board), nullptr);
}

}  // namespace
