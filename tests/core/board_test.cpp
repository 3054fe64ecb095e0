// Construction, copying, the initial position and the small accessors.
#include <gtest/gtest.h>

#include "board_test_support.h"
#include "core/board_check.h"
#include "core/hash.h"

namespace {

using namespace board_test;

TEST(Board, InitialPosition) {
    ChessBoard board;
    EXPECT_EQ(FindBoardInconsistency(board, true), nullptr);
    EXPECT_EQ(board.wmaterial, 433);
    EXPECT_EQ(board.bmaterial, 433);
    EXPECT_EQ(board.flags, 0);
    EXPECT_EQ(board.lastCapOrPawn, -1);
    EXPECT_EQ(board.hashCode, ComputeHashCode(board));
    EXPECT_NE(board.hashCode, 0u);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 14, 15}) EXPECT_EQ(board.inventory[i], 0) << i;
    EXPECT_EQ(board.inventory[PieceIndex(WKing)], 1);
    EXPECT_EQ(board.inventory[PieceIndex(BKing)], 1);
    EXPECT_EQ(board.inventory[PieceIndex(BPawn)], 8);
    int nonZero = 0;
    for (int i = 0; i < RepetitionTableSize; ++i) nonZero += board.repetitionTable[i] != 0;
    EXPECT_EQ(nonZero, 1);
    EXPECT_EQ(board.repetitionTable[board.hashCode % RepetitionTableSize], 1);
    EXPECT_EQ(PieceCodeByIndex[WhiteIndexBase + Queen], WQueen);
    EXPECT_EQ(PieceCodeByIndex[BlackIndexBase + Knight], BKnight);
}

TEST(Board, AccessorsOutsideTheBoard) {
    ChessBoard board;
    EXPECT_EQ(board.GetSquareContents(-1), OffBoard);
    EXPECT_EQ(board.GetSquareContents(144), OffBoard);
    EXPECT_EQ(board.GetSquareContents(0), OffBoard);
    EXPECT_EQ(board.GetSquareContents(26), WRook);
    EXPECT_FALSE(board.GetPastMove(0).IsReal());
    EXPECT_FALSE(board.GetPastMove(-1).IsReal());
}

// 1600 plies of knight shuffles: the history keeps the first 1500, the ply
// count goes on, and the moves beyond the history still unmake exactly.
TEST(Board, HistoryBeyondItsCapacity) {
    ChessBoard board;
    const BoardSnapshot start(board);
    KnightShuffle line;
    line.Play(board, 1600, false);
    EXPECT_EQ(board.GetCurrentPlyNumber(), 1600);
    EXPECT_TRUE(SameMove(board.GetPastMove(1499), line.moves[1499]));
    EXPECT_FALSE(board.GetPastMove(1500).IsReal());
    EXPECT_FALSE(board.GetPastMove(1600).IsReal());
    // The exact count replays the recorded moves only: the start position
    // before moves 0, 4, .. 1496, and now.
    EXPECT_EQ(board.NumberOfRepetitions(), 376);
    line.UnmakeAll(board);
    EXPECT_EQ(start.Difference(board), nullptr);
}

TEST(Board, CopyIsIndependent) {
    ChessBoard board;
    PlayMoves(board, "e2e4 e7e5");
    ChessBoard copy(board);
    EXPECT_EQ(BoardSnapshot(board).Difference(copy), nullptr);
    const BoardSnapshot original(board);
    PlayMoves(copy, "g1f3 b8c6");
    EXPECT_EQ(original.Difference(board), nullptr);
    EXPECT_NE(BoardSnapshot(board).Difference(copy), nullptr);
}

TEST(Board, IsSamePositionComparesCellsFlagsAndSide) {
    ChessBoard a, b;
    PlayMoves(a, "g1f3 g8f6 f3g1 f6g8");  // same cells, different history
    EXPECT_TRUE(a.IsSamePosition(b));
    PlayMoves(a, "e2e4 e7e5 e1e2 e8e7 e2e1 e7e8");  // same cells, kings have moved
    PlayMoves(b, "e2e4 e7e5");
    EXPECT_FALSE(a.IsSamePosition(b));
    ChessBoard c, d;
    PlayMoves(c, "g1f3");
    LoadFen(d, "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 0 1");  // same cells, white to move
    EXPECT_FALSE(c.IsSamePosition(d));
}

}  // namespace

// The replay check finds each incremental field that no longer matches the
// game's moves, on a board from the initial position and one from a FEN.
TEST(BoardCheck, HistoryReplayFindsEachStaleField) {
    struct Fault {
        const char* field;
        void (*spoil)(ChessBoard&);
    };
    const Fault faults[] = {
        {"repetition table", [](ChessBoard& b) { b.repetitionTable[b.hashCode % RepetitionTableSize] += 16; }},
        {"repetition table", [](ChessBoard& b) { b.repetitionTable[(b.hashCode + 1) % RepetitionTableSize] += 1; }},
        {"lastCapOrPawn", [](ChessBoard& b) { --b.lastCapOrPawn; }},
        {"hashCode", [](ChessBoard& b) { ++b.hashCode; }},
        {"position", [](ChessBoard& b) { b.flags ^= WKRMoved; }},
        {"position", [](ChessBoard& b) { b.whiteToMove = !b.whiteToMove; }},
    };
    for (const char* fen : {InitialFen, "4k3/8/8/3p4/8/8/4P3/R3K3 w Q - 7 30"}) {
        SCOPED_TRACE(fen);
        ChessBoard board;
        LoadFen(board, fen);
        PlayMoves(board, fen == InitialFen ? "e2e4 e7e5 g1f3 b8c6" : "e2e4 e8e7 a1a2 d5e4");
        EXPECT_EQ(FindHistoryInconsistency(board), nullptr);
        for (const Fault& fault : faults) {
            ChessBoard spoilt(board);
            fault.spoil(spoilt);
            const char* found = FindHistoryInconsistency(spoilt);
            EXPECT_STREQ(found ? found : "none", fault.field);
        }
    }
    // The cheap check sees a capture or pawn move dated in the future.
    ChessBoard board;
    board.lastCapOrPawn = board.currentPlyNumber;
    EXPECT_STREQ(FindBoardInconsistency(board, false), "lastCapOrPawn");
}
