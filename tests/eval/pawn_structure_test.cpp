// The pawn-structure table must answer exactly what the full computation
// does. Along random games from many positions, every position's entry is
// compared with one computed afresh, and the positional score that uses the
// table with the traced score, which takes every pawn's whole term from the
// board.
#include <cstdint>

#include "core/make_move.h"
#include "eval/pawn_structure.h"
#include "eval_fixture.h"
#include "search/bench_positions.h"

namespace {

bool SameStructure(const PawnStructure& a, const PawnStructure& b) {
    for (int side = 0; side < 2; ++side)
        if (a.pawns[side] != b.pawns[side] || a.passed[side] != b.passed[side] || a.guarded[side] != b.guarded[side])
            return false;
    return a.shapeSum == b.shapeSum;
}

TEST(PawnStructure, TableAgreesWithTheFullComputationAlongRandomGames) {
    std::uint32_t random = 2024;
    int positions = 0, passedPawns = 0;
    for (const char* fen : bench::Positions) {
        for (const std::string& start : {std::string(fen), FlipFen(fen)}) {
            auto board = BoardFromFen(start);
            for (int ply = 0; ply < 80; ++ply) {
                const PawnStructure fresh = ComputePawnStructure(*board);
                ASSERT_TRUE(SameStructure(FindPawnStructure(*board), fresh)) << start << " ply " << ply;
                // A second look finds the entry just stored.
                ASSERT_TRUE(SameStructure(FindPawnStructure(*board), fresh)) << start << " ply " << ply;
                PositionalTrace trace;
                ASSERT_EQ(PositionalEval(*board), PositionalEval(*board, trace)) << start << " ply " << ply;
                ++positions;
                passedPawns += fresh.passed[0] != 0 || fresh.passed[1] != 0;

                MoveList list;
                if (board->whiteToMove ? board->GenWhiteMoves(list) : board->GenBlackMoves(list)) {
                    random = random * 1664525u + 1013904223u;
                    UnmoveInfo info;
                    Move move = list.m[(random >> 8) % list.num];
                    if (board->whiteToMove)
                        board->MakeWhiteMove(move, info, true, true);
                    else
                        board->MakeBlackMove(move, info, true, true);
                } else {
                    break;
                }
            }
        }
    }
    EXPECT_GT(positions, 3000);
    EXPECT_GT(passedPawns, 500);
}

TEST(PawnStructure, ShapesOfAPassedAndAnIsolatedPawn) {
    // White: e7 passed and guarded by d6; a2 isolated on the rim. Black: h7.
    auto board = BoardFromFen("7k/4P2p/3P4/8/8/8/P7/K7 w - - 0 1");
    const PawnStructure entry = ComputePawnStructure(*board);
    EXPECT_EQ(entry.passed[0], SquareBit(Sq("e7")) | SquareBit(Sq("d6")) | SquareBit(Sq("a2")));
    EXPECT_EQ(entry.guarded[0], SquareBit(Sq("e7")));
    EXPECT_EQ(entry.passed[1], SquareBit(Sq("h7")));
}

}  // namespace
