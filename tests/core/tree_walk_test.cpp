// Walks whole move trees and checks every make and unmake: after each make the
// incrementally kept fields agree with a rebuild from the cells (check bits
// included), after each unmake every field is as before, and the capture list
// of every node is exactly the capturing part of the full list.
#include <gtest/gtest.h>

#include "board_test_support.h"
#include "core/board_check.h"

namespace {

using namespace board_test;

bool IsCaptureListMove(const ChessBoard& board, Move move) {
    if (move.IsSpecial())
        return move.dest != SpecialCastleKingside && move.dest != SpecialCastleQueenside;
    return board.board[move.dest] != Empty;
}

class TreeWalker {
public:
    explicit TreeWalker(ChessBoard& board) : b(board) {}

    // fastMakes: make moves as the search does (no attack tests, check bits
    // from the generator's marks) instead of testing both kings.
    void Walk(int depth, bool fastMakes) {
        if (depth == 0 || testing::Test::HasFailure()) return;
        MoveList list, captures;
        GenMoves(b, list);
        CheckCaptureList(list, captures);
        const BoardSnapshot before(b);
        const bool white = b.whiteToMove;
        for (int i = 0; i < list.num && !testing::Test::HasFailure(); ++i) {
            Move move = list.m[i];
            UnmoveInfo info;
            Make(b, move, info, !fastMakes, !fastMakes);
            ++makes;
            const char* problem = FindBoardInconsistency(b, true);
            ASSERT_EQ(problem, nullptr) << "after " << Text(list.m[i], white) << ": " << problem;
            Walk(depth - 1, fastMakes);
            Unmake(b, move, info);
            problem = before.Difference(b);
            ASSERT_EQ(problem, nullptr) << "unmake of " << Text(list.m[i], white) << " changed " << problem;
        }
    }

    long makes = 0;

private:
    void CheckCaptureList(const MoveList& list, MoveList& captures) {
        GenCaptures(b, captures);
        int expected = 0;
        for (int i = 0; i < list.num; ++i) expected += IsCaptureListMove(b, list.m[i]);
        ASSERT_EQ(captures.num, expected);
        for (int i = 0; i < captures.num; ++i) {
            ASSERT_TRUE(MoveListContains(list, captures.m[i])) << Text(captures.m[i], b.whiteToMove);
            ASSERT_TRUE(IsCaptureListMove(b, captures.m[i])) << Text(captures.m[i], b.whiteToMove);
        }
    }

    static std::string Text(Move move, bool white) {
        char text[8];
        FormatCoordinateMove(move, white, text);
        return text;
    }

    ChessBoard& b;
};

struct WalkCase {
    const char* fen;
    int depth;
};

TEST(TreeWalk, EveryMakeAndUnmakeKeepsTheBoardExact) {
    const WalkCase cases[] = {
        {InitialFen, 4},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3},
        {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3},
    };
    for (const WalkCase& c : cases) {
        for (const bool fastMakes : {false, true}) {
            SCOPED_TRACE(std::string(c.fen) + (fastMakes ? " (search makes)" : " (tested makes)"));
            ChessBoard board;
            LoadFen(board, c.fen);
            TreeWalker walker(board);
            walker.Walk(c.depth, fastMakes);
            EXPECT_GT(walker.makes, 0);
        }
    }
}

}  // namespace
