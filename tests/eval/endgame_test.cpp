#include <gtest/gtest.h>

#include "eval/endgame.h"
#include "eval_fixture.h"
#include "core/random.h"
#include "search/computer_player.h"
#include "ui/silent_ui.h"

namespace {

struct EndgameFixture : ::testing::Test {
    SilentReporter ui;
    ComputerChessPlayer player{ui};
};

TEST(SquaredDistance, FilesAndRanksSquared) {
    EXPECT_EQ(SquaredDistance(Sq("e4"), Sq("e4")), 0);
    EXPECT_EQ(SquaredDistance(Sq("e4"), Sq("e5")), 1);
    EXPECT_EQ(SquaredDistance(Sq("e4"), Sq("d3")), 2);
    // The corners are 7 files and 7 ranks apart, 49 + 49, the largest value on the board; swapping
    // the squares must not change it.
    EXPECT_EQ(SquaredDistance(Sq("a1"), Sq("h8")), 98);
    EXPECT_EQ(SquaredDistance(Sq("h8"), Sq("a1")), 98);
}

// The division comes before the sign: 123 / 4 is 30, hence -30. Rounding the negative quotient
// down would give -31 here and -15 for the lone rook.
TEST(HeavyPieceProximity, QuarterOfTheSumTowardZero) {
    auto board = BoardFromFen("4k3/8/4K3/8/8/8/8/Q6R w - - 0 1");
    // h1: 9 + 49, a1: 16 + 49; -(123 / 4).
    EXPECT_EQ(HeavyPieceProximity(*board, Sq("e8"), Side::White), -30);
    // Black has neither rook nor queen, so the sum is empty.
    EXPECT_EQ(HeavyPieceProximity(*board, Sq("e8"), Side::Black), 0);
    // One rook alone: -(58 / 4) truncates to -14.
    EXPECT_EQ(HeavyPieceProximity(*BoardFromFen("4k3/8/4K3/8/8/8/8/7R w - - 0 1"), Sq("e8"), Side::White), -14);
}

// The third number in each sum depends on the lone king's square: 0 on d5, 50 on e8, 100 in the
// corner h1. Then come the squared distance between the kings and the proximity term: for d5 and
// a1, 9 + 16 = 25, and for the queen on c2, 10 / 4 = 2. All signs turn round when Black is the
// stronger side.
TEST_F(EndgameFixture, ScoresOfTheBareKingEnding) {
    struct Case {
        const char* fen;
        int ply;
        int expected;
    } const cases[] = {
        // 672 + 10000 + 50 - 4 - 14.
        {"4k3/8/4K3/8/8/8/8/7R w - - 0 1", 3, 10704},
        // 1193 + 10000 + 0 - 25 - 2.
        {"8/8/8/3k4/8/8/2Q5/K7 b - - 0 1", 0, 11166},
        // -1193 - 10000 - 100 + 32 + 6.
        {"8/8/8/3k4/8/8/2q5/7K w - - 0 1", 0, -11255},
        {"8/8/8/8/8/5k2/6q1/7K w - - 0 1", 5, -29950},
        {"8/8/8/3k4/8/8/2q5/K7 w - - 0 1", 0, 0},  // stalemate
        {"8/8/8/3k4/8/8/8/K7 w - - 0 1", 0, 0},    // the rook is gone: bare kings
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        auto board = BoardFromFen(c.fen);
        EXPECT_EQ(player.EndgameEval(*board, c.ply, -32000, 32000), c.expected);
        // The window plays no part.
        EXPECT_EQ(player.EndgameEval(*board, c.ply, 100, 101), c.expected);
    }
}

TEST_F(EndgameFixture, InstalledForABareKingAgainstRookOrQueen) {
    struct Case {
        const char* fen;
        bool endgame;
    } const cases[] = {
        {"8/8/8/4k3/8/8/8/R3K3 w - - 0 1", true},
        {"r3k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/PPPN4/Q3K3 b - - 0 1", true},  // other pieces may stay
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        player.SelectEvaluators(*BoardFromFen(c.fen));
        using Player = ComputerChessPlayer;
        EXPECT_TRUE(player.EvaluatorFor<Side::White>() ==
                    (c.endgame ? &Player::EndgameEval : &Player::ToMoveEval<Side::White>));
        EXPECT_TRUE(player.EvaluatorFor<Side::Black>() ==
                    (c.endgame ? &Player::EndgameEval : &Player::ToMoveEval<Side::Black>));
    }
}

// The engine plays both sides from several starting squares; the side with
// the rook or queen must mate well within the fifty-move rule.
TEST(BareKingEnding, EngineDrivesTheKingToMate) {
    const char* const starts[] = {
        "8/8/8/4k3/8/8/8/R3K3 w - - 0 1",
        "8/8/3k4/8/8/8/8/6KR w - - 0 1",
        "7K/8/8/3k4/8/8/8/r7 b - - 0 1",
        "8/8/8/3k4/8/8/8/1Q4K1 w - - 0 1",
        "k7/8/8/8/4K3/8/8/7Q b - - 0 1",
        "8/8/8/8/3K4/8/8/q6k w - - 0 1",
    };
    for (const char* fen : starts) {
        SCOPED_TRACE(fen);
        SilentReporter ui;
        ComputerChessPlayer player(ui);
        player.SetRandom(ChessRandom(1));
        player.Configure(RepeatableOptions());
        SearchLimits limits;
        limits.depth = 4;
        player.SetLimits(limits);
        auto board = BoardFromFen(fen);
        const bool strongIsWhite = board->inventory[WhiteIndexBase + Rook] + board->inventory[WhiteIndexBase + Queen] > 0;

        int moves = 0;
        for (; moves < 120; ++moves) {
            MoveList legal;
            if ((board->whiteToMove ? board->GenWhiteMoves(legal) : board->GenBlackMoves(legal)) == 0) break;
            ASSERT_FALSE(board->IsDefiniteDraw()) << "drawn after " << moves << " plies";
            Move move;
            std::int32_t timeSpent = 0;
            player.ChooseMove(*board, move, timeSpent);
            UnmoveInfo info;
            if (board->whiteToMove)
                board->MakeWhiteMove(move, info, true, true);
            else
                board->MakeBlackMove(move, info, true, true);
        }
        // Mated: the lone king is to move and in check.
        EXPECT_EQ(board->whiteToMove, !strongIsWhite);
        EXPECT_TRUE(strongIsWhite ? board->BlackInCheck() : board->WhiteInCheck());
        EXPECT_LT(moves, 120);
        std::printf("%s: mate after %d plies\n", fen, moves);
    }
}

}  // namespace
