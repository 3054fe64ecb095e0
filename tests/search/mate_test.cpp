// Forced mates: the mating first move, the mate score (30000 - 10 x the ply
// at which the loser is mated) and the announced number of moves, for each
// position and its colour-flipped twin.
#include "search_fixture.h"

namespace {

struct MateCase {
    const char* fen;
    const char* move;
    int score;       // White's point of view
    int announced;   // the "Mate in" value, or -1 for no announcement
};

const MateCase MateCases[] = {
    // Mate in one: delivered by the move itself, not announced.
    {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", 29990, -1},
    // Mate in two: 1. Nf6+ gxf6 2. Bxf7 mate.
    {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", "d5f6", 29970, 1},
    // Mate in two for Black.
    {"6k1/pp4p1/2p5/2bp4/8/P5Pb/1P3rrP/2BRRN1K b - - 0 1", "g2g1", -29970, 1},
    // Mate in three for Black, starting with a quiet queen move.
    {"2r3k1/p4p2/3Rp2p/1p2P1pK/8/1P4P1/P3Q2P/1q6 b - - 0 1", "b1g6", -29950, 2},
};

void CheckMate(const std::string& fen, const std::string& expectedMove, int expectedScore, int announced) {
    SCOPED_TRACE(fen);
    auto board = FenBoard(fen);
    RecordingUI ui;
    auto player = FixedDepthPlayer(ui, 6);
    Move move;
    std::int32_t timeSpent = 0;
    ASSERT_TRUE(player->ChooseMove(*board, move, timeSpent));
    EXPECT_EQ(MoveText(move, board->whiteToMove), expectedMove);
    EXPECT_EQ(move.score, expectedScore);
    // The mate stops the deepening at the first depth that sees it, and no
    // other root move mates as fast.
    EXPECT_LT(StateOf(*player).searchDepth, 6);
    const Move runnerUp = StateOf(*player).rootMoves.m[1];
    EXPECT_LT(board->whiteToMove ? runnerUp.score : -runnerUp.score, board->whiteToMove ? expectedScore : -expectedScore);
    if (announced < 0)
        EXPECT_TRUE(ui.mateNotices.empty());
    else
        EXPECT_EQ(ui.mateNotices, std::vector<int>{announced});
}

TEST(MateSearch, FindsTheMateAndItsDistanceForBothColours) {
    for (const MateCase& c : MateCases) {
        CheckMate(c.fen, c.move, c.score, c.announced);
        CheckMate(FlipFen(c.fen), FlipMoveText(c.move), -c.score, c.announced);
    }
}

}  // namespace
