#include <gtest/gtest.h>

#include "eval/positional.h"
#include "eval_fixture.h"

namespace {

PositionalTrace TraceOf(const std::string& fen) {
    PositionalTrace trace;
    PositionalEval(*BoardFromFen(fen), trace);
    return trace;
}

TEST(PositionalEval, InitialPositionCancels) {
    const PositionalTrace trace = TraceOf(InitialFen);
    EXPECT_EQ(PositionalEval(*BoardFromFen(InitialFen)), 0);
    EXPECT_EQ(trace.whiteKing, 20);
    EXPECT_EQ(trace.blackKing, 20);
    EXPECT_EQ(trace.pieceCount, 30);
    EXPECT_EQ(trace.pawnMajority, 0);
    EXPECT_EQ(trace.bishopPair, 0);
}

TEST(PositionalEval, PawnMajorityAndBishopPair) {
    struct Case {
        const char* fen;
        int majority;
        int pair;
    } const cases[] = {
        // 5 pawns against 4 and king, rook, bishop: 4 * 35 / (158 - 40).
        {"3rkb2/pppp4/8/8/8/8/PPPPP3/4K3 w - - 0 1", 1, 0},
        // One pawn against king and rook: 120 * 35 / 85.
        {"4k2r/8/8/8/8/8/4P3/4K3 w - - 0 1", 49, 0},
        {"2b1kb2/8/8/8/8/8/8/2B1KB2 w - - 0 1", 0, 0},
        {"4kb2/8/8/8/8/8/8/2B1KB2 w - - 0 1", 0, 10},
        // A third bishop ends the pair's bonus.
        {"2b1kb2/8/8/8/8/8/8/2BBKB2 w - - 0 1", 0, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        const PositionalTrace trace = TraceOf(c.fen), twin = TraceOf(FlipFen(c.fen));
        EXPECT_EQ(trace.pawnMajority, c.majority);
        EXPECT_EQ(trace.bishopPair, c.pair);
        EXPECT_EQ(twin.pawnMajority, -c.majority);
        EXPECT_EQ(twin.bishopPair, -c.pair);
    }
}

// Positions clear of the one-sided rules (no white pawn held up on rank 6 or
// black one on rank 3, no king on b1/b8, f1/f8 or g1/g8 behind a knight on
// f3/f6 or with a rook on b2/b7 or a2/a7).
const char* const SymmetricPositions[] = {
    "r1bqk2r/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQkq - 0 8",
    "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
    "2kr3r/ppp2ppp/2n1b3/2bqp3/8/2NP1N2/PPPBBPPP/R2Q1R1K w - - 0 10",
    "8/2k5/3p4/p2P1p2/P2P1P2/8/3K4/8 w - - 0 1",
    "6k1/5ppp/8/8/8/8/r4PPP/1R4K1 w - - 0 1",
    "r3k2r/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4R1K w kq - 0 10",
    "8/8/4k3/8/4K3/8/8/8 w - - 0 1",
    "3q1rk1/1P3ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1",
};

TEST(PositionalEval, FlippedTwinNegates) {
    for (const char* fen : SymmetricPositions) {
        SCOPED_TRACE(fen);
        const Score score = PositionalEval(*BoardFromFen(fen));
        EXPECT_EQ(PositionalEval(*BoardFromFen(FlipFen(fen))), -score);
    }
}

// The breakdown is the evaluation: its parts add up to the result.
TEST(PositionalEval, TraceAddsUpToTheResult) {
    for (const char* fen : SymmetricPositions) {
        SCOPED_TRACE(fen);
        auto board = BoardFromFen(fen);
        PositionalTrace trace;
        const Score score = PositionalEval(*board, trace);
        int sum = trace.whiteKing - trace.blackKing + trace.pawnMajority + trace.bishopPair;
        for (int i = 0; i < trace.pieceCount; ++i)
            sum += (trace.pieces[i].piece & WhiteMask) ? trace.pieces[i].value : -trace.pieces[i].value;
        EXPECT_EQ(WrapScore(sum), score);
        EXPECT_EQ(PositionalEval(*board), score);
    }
}

}  // namespace
