// The normal evaluators: mate and stalemate, the draw rules, the material and
// king score with its lazy return, the tempo point and the pull toward 0 by
// ply, the trace of their terms; and the choice of evaluators for a search.
#include <cstdlib>
#include <utility>

#include "core/board_traits.h"
#include "eval/evaluate.h"
#include "eval/material.h"
#include "eval_fixture.h"
#include "search/computer_player.h"
#include "search/search_fixture.h"

namespace {

class EvaluateTest : public ::testing::Test {
protected:
    Score Evaluate(const std::string& fen, int ply, int alpha = -RootWindow, int beta = RootWindow) {
        auto board = BoardFromFen(fen);
        const board_test::BoardSnapshot before(*board);
        const int counted = StateOf(*player).evaluations;
        const Score score = WithSide(board->whiteToMove, [&]<Side S>() {
            return player->ToMoveEval<S>(*board, ply, Score(alpha), Score(beta));
        });
        EXPECT_EQ(StateOf(*player).evaluations, counted + 1);
        EXPECT_EQ(before.Difference(*board), nullptr);
        return score;
    }

    RecordingUI ui;
    std::unique_ptr<ComputerChessPlayer> player = std::make_unique<ComputerChessPlayer>(ui);
};

const std::string Initial = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const std::string InitialBlackToMove = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1";

TEST_F(EvaluateTest, InitialPositionAtPliesOneAndFive) {
    // The king on its home square under attack force: -16 for White's, +16
    // for Black's; the tempo point; then one point per ply toward 0.
    EXPECT_EQ(Evaluate(Initial, 1), -14);
    EXPECT_EQ(Evaluate(InitialBlackToMove, 1), 14);
    EXPECT_EQ(Evaluate(InitialBlackToMove, 5), 10);
}

TEST_F(EvaluateTest, FarOutsideTheWindowOnlyMaterialAndKingCount) {
    EXPECT_EQ(Evaluate(Initial, 1, 300, 400), -16);
    EXPECT_EQ(Evaluate(Initial, 1, -400, -300), -16);
    EXPECT_EQ(Evaluate(Initial, 1, 100, 200), -14);   // -16 is within 220 of the window
    EXPECT_EQ(Evaluate(Initial, 1, -236, -100), -14);
    EXPECT_EQ(Evaluate(Initial, 1, 205, 300), -16);   // 221 below alpha
    EXPECT_EQ(Evaluate(Initial, 1, -300, -237), -16); // 221 above beta
}

TEST_F(EvaluateTest, MateAndStalemateComeFirst) {
    struct Case {
        const char* fen;
        int ply, expected;
    };
    const Case cases[] = {
        {"8/8/8/8/8/5k2/6q1/7K w - - 0 1", 5, -29950},            // White mated
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 5, 29950},          // Black mated
        {"8/8/8/3k4/8/8/2q5/K7 w - - 0 1", 3, 0},                  // stalemate a queen down
        {"k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", 3, 0},
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 120 90", 2, 29980},        // mate before the fifty-move rule
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Evaluate(c.fen, c.ply), c.expected) << c.fen;
        EXPECT_EQ(Evaluate(FlipFen(c.fen), c.ply), -c.expected) << FlipFen(c.fen);
    }
}

TEST_F(EvaluateTest, DrawRules) {
    struct Case {
        const char* fen;
        bool draw;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", true},     // two knights
        {"4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", true},       // one bishop
        {"4k3/8/8/8/8/8/8/2B1KN2 w - - 0 1", false},     // bishop and knight
        {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", false},     // two bishops
        {"4kn2/8/8/8/8/8/8/2B1K3 w - - 0 1", true},      // bishop against knight
        // With a pawn on the board: 99 plies after the capture or pawn move,
        // the counter reaches the 100 that the rule counts (the move included).
        {"4k3/8/8/8/8/8/P7/4K3 w - - 99 80", true},
        {"4k3/8/8/8/8/8/P7/4K3 w - - 98 80", false},
    };
    for (const Case& c : cases) {
        for (bool flipped : {false, true}) {
            const std::string fen = flipped ? FlipFen(c.fen) : c.fen;
            const Score score = Evaluate(fen, 1);
            EXPECT_EQ(score == 0, c.draw) << fen << " scored " << score;
        }
    }
}

TEST_F(EvaluateTest, MaterialAndKingScoreChangeSignInTheTwin) {
    // Windows far away from the score leave material and king only, which
    // mirror exactly while both sides have attack force (shelter tables).
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
        "2r3k1/p4p2/3Rp2p/1p2P1pK/8/1P4P1/P3Q2P/1q6 b - - 0 1",
    };
    for (const char* fen : fens) {
        const Score score = Evaluate(fen, 1, 30000, 30500);
        const Score twin = Evaluate(FlipFen(fen), 1, 30000, 30500);
        EXPECT_EQ(twin, -score) << fen;
    }
}

TEST_F(EvaluateTest, KingWithoutAnAttackerHeadsForTheCentre) {
    // Black has no attack force: White's king reads the activity table.
    const Score centre = Evaluate("4k3/8/8/8/4K3/8/8/7R w - - 0 1", 1, 30000, 30500);
    const Score corner = Evaluate("4k3/8/8/8/8/8/8/K6R w - - 0 1", 1, 30000, 30500);
    EXPECT_EQ(centre - corner, KingActivityTable<Side::White>[Sq("e4")] - KingActivityTable<Side::White>[Sq("a1")]);
    EXPECT_EQ(centre, MaterialScore(85, 35) + 20);
}

// The traced evaluation scores as the search's does, stops where it does, and
// its terms add up to the score: every term the evaluator adds is recorded.
TEST(EvalTrace, TermsAddUpToTheEvaluatorsScore) {
    struct Case {
        const char* fen;
        int ply, alpha, beta;
        EvalEnd end;
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, -RootWindow, RootWindow, EvalEnd::AllTerms},
        {"r1bqk2r/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQkq - 0 8", 7, -RootWindow, RootWindow, EvalEnd::AllTerms},
        // Material and king -978: just inside the lazy margin below alpha, and just beyond it.
        {"3q1rk1/1P3ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1", 3, -758, -700, EvalEnd::AllTerms},
        {"3q1rk1/1P3ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1", 3, -757, -700, EvalEnd::Lazy},
        {"4k3/8/8/8/8/8/4r3/4K2N w - - 0 1", 2, -RootWindow, RootWindow, EvalEnd::AllTerms},  // in check
        {"8/2k5/3p4/p2P1p2/P2P1P2/8/3K4/8 w - - 0 1", 4, -RootWindow, RootWindow, EvalEnd::AllTerms},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1, 300, 400, EvalEnd::Lazy},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 1, 30000, 30500, EvalEnd::Lazy},
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 5, -RootWindow, RootWindow, EvalEnd::Mated},
        {"7k/5Q2/6K1/8/8/p7/P7/8 b - - 0 1", 5, -RootWindow, RootWindow, EvalEnd::Stalemate},
        {"4k3/8/8/8/8/8/P7/4K3 w - - 99 80", 1, -RootWindow, RootWindow, EvalEnd::DrawnByRule},
    };
    for (const Case& c : cases) {
        for (const bool flipped : {false, true}) {
            const std::string fen = flipped ? FlipFen(c.fen) : c.fen;
            SCOPED_TRACE(fen);
            auto board = BoardFromFen(fen);
            std::int32_t evaluations = 0;
            // The twin's window is the mirror of the position's.
            const EvalContext context{c.ply, Score(flipped ? -c.beta : c.alpha), Score(flipped ? -c.alpha : c.beta),
                                      evaluations};
            // A trace full of leftovers: the evaluator must overwrite what it reports.
            EvalTrace trace;
            trace.material = trace.king = trace.positional = trace.tempo = trace.distance = 777;
            const auto [plain, traced] = WithSide(board->whiteToMove, [&]<Side S>() {
                return std::pair{ToMoveScore<S>(*board, context), ToMoveScore<S>(*board, context, trace)};
            });
            EXPECT_EQ(evaluations, 2);
            EXPECT_EQ(traced, plain);
            EXPECT_EQ(trace.score, plain);
            EXPECT_EQ(trace.end, c.end);
            if (c.end != EvalEnd::AllTerms && c.end != EvalEnd::Lazy) continue;
            Score sum = AddScore(trace.material, trace.king);
            EXPECT_EQ(trace.material, MaterialScore(board->wmaterial, board->bmaterial));
            if (c.end == EvalEnd::Lazy) {
                EXPECT_EQ(sum, plain);
                continue;
            }
            const PositionalTrace& terms = trace.positionalTerms;
            int positional = terms.whiteKing - terms.blackKing + terms.pawnMajority + terms.bishopPair;
            for (int i = 0; i < terms.pieceCount; ++i)
                positional += (terms.pieces[i].piece & WhiteMask) ? terms.pieces[i].value : -terms.pieces[i].value;
            EXPECT_EQ(trace.positional, WrapScore(positional));
            EXPECT_EQ(std::abs(trace.tempo), 1);
            EXPECT_EQ(std::abs(trace.distance), plain == 0 ? 0 : c.ply);
            sum = AddScore(AddScore(AddScore(sum, trace.positional), trace.tempo), trace.distance);
            EXPECT_EQ(sum, plain);
        }
    }
}

TEST(SelectEvaluators, NormalPairWithoutABareKingAgainstRookOrQueen) {
    RecordingUI ui;
    ComputerChessPlayer player(ui);
    const char* fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1",  // a bare king against a bishop only
        "4k3/p7/8/8/8/8/8/R3K3 w - - 0 1",  // the weaker side still has a pawn
    };
    for (const char* fen : fens) {
        // From the endgame pair of the last search, so that each choice shows.
        player.SelectEvaluators(*BoardFromFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1"));
        ASSERT_EQ(player.EvaluatorFor<Side::White>(), &ComputerChessPlayer::EndgameEval);
        player.SelectEvaluators(*BoardFromFen(fen));
        EXPECT_EQ(player.EvaluatorFor<Side::White>(), &ComputerChessPlayer::ToMoveEval<Side::White>) << fen;
        EXPECT_EQ(player.EvaluatorFor<Side::Black>(), &ComputerChessPlayer::ToMoveEval<Side::Black>) << fen;
    }
}

}  // namespace
