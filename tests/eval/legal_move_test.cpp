// The legal-move existence tests, against hand-made positions and against
// the move generator along played-out games. The board must come back
// exactly as it was.
#include "eval/legal_move.h"
#include "eval_fixture.h"

namespace {

bool SideToMoveHasLegalMove(ChessBoard& board) {
    return board.whiteToMove ? WhiteHasLegalMove(board) : BlackHasLegalMove(board);
}

// Answers the test and checks that it left every field of the board alone.
bool TestLeavingBoardIntact(ChessBoard& board) {
    const board_test::BoardSnapshot before(board);
    const bool answer = SideToMoveHasLegalMove(board);
    EXPECT_EQ(before.Difference(board), nullptr);
    return answer;
}

TEST(HasLegalMove, HandMadePositionsAndTheirTwins) {
    struct Case {
        const char* what;
        const char* fen;
        bool expected;
    };
    const Case cases[] = {
        {"initial position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true},
        {"stalemate", "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", false},
        {"stalemate but a pawn can step", "k7/2Q4p/1K6/8/8/8/8/8 b - - 0 1", true},
        {"back-rank mate", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", false},
        {"mated by the queen", "8/8/8/8/8/5k2/6q1/7K w - - 0 1", false},
        {"only en passant toward the a-file", "4k1r1/8/1p6/pP6/8/7p/7P/7K w - a6 0 1", true},
        {"the same without the double step", "4k1r1/8/1p6/pP6/8/7p/7P/7K w - - 0 1", false},
        {"only en passant toward the h-file", "1r1k4/8/6p1/6Pp/8/p7/P7/K7 w - h6 0 1", true},
        {"the same without the double step", "1r1k4/8/6p1/6Pp/8/p7/P7/K7 w - - 0 1", false},
        {"only promotions", "7k/1P6/8/8/8/7p/6rP/7K w - - 0 1", true},
        {"only a capturing promotion", "nr5k/P7/8/8/8/7p/6rP/7K w - - 0 1", true},
        {"a pinned knight and a boxed-in king", "k7/8/8/8/4b3/7p/4n1NP/7K w - - 0 1", false},
        {"in check, only a block", "4k3/8/8/8/8/4N3/5PPP/r5K1 w - - 0 1", true},
        {"back-rank check without a block", "4k3/8/8/8/8/8/5PPP/r5K1 w - - 0 1", false},
        {"the king takes the only free square", "k7/8/8/8/8/8/1r6/K7 w - - 0 1", true},
    };
    for (const Case& c : cases) {
        for (bool flipped : {false, true}) {
            const std::string fen = flipped ? FlipFen(c.fen) : c.fen;
            SCOPED_TRACE(std::string(c.what) + ": " + fen);
            auto board = BoardFromFen(fen);
            MoveList legal;
            EXPECT_EQ(board_test::GenMoves(*board, legal) > 0, c.expected);  // the case itself is right
            EXPECT_EQ(TestLeavingBoardIntact(*board), c.expected);
        }
    }
}

TEST(HasLegalMove, PinnedPieceHasNoMoveButTheScanGoesOn) {
    // The bishop on e2 is pinned against the king by the rook on e4.
    auto board = BoardFromFen("4k3/8/8/8/4r3/8/4B3/4K3 w - - 0 1");
    EXPECT_FALSE(BishopCanMove<Side::White>(*board, Sq("e2")));
    EXPECT_TRUE(KingCanMove<Side::White>(*board, Sq("e1")));
    EXPECT_TRUE(WhiteHasLegalMove(*board));
    // A pinned knight cannot move; a pinned rook may move along the pin.
    auto knight = BoardFromFen("4k3/8/8/b7/8/8/3N4/4K3 w - - 0 1");
    EXPECT_FALSE(KnightCanMove<Side::White>(*knight, Sq("d2")));
    auto rook = BoardFromFen("4k3/4r3/8/8/8/8/4R3/4K3 w - - 0 1");
    EXPECT_TRUE(RookCanMove<Side::White>(*rook, Sq("e2")));
}

// Along played-out games the test agrees with the generator in every
// position, for whichever side is to move.
TEST(HasLegalMove, AgreesWithTheGeneratorAlongGames) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    };
    int positions = 0, withoutMoves = 0;
    for (const char* start : starts) {
        for (int game = 0; game < 20; ++game) {
            auto board = BoardFromFen(start);
            for (int ply = 0; ply < 120; ++ply) {
                MoveList legal;
                const int count = board_test::GenMoves(*board, legal);
                ASSERT_EQ(TestLeavingBoardIntact(*board), count > 0) << start << " game " << game << " ply " << ply;
                ++positions;
                if (count == 0) {
                    ++withoutMoves;
                    break;
                }
                // Prefer captures and checks, so that games reach mates and
                // stalemates; the choice is fixed by game and ply.
                Move move = legal.m[(game * 7 + ply * 13) % count];
                for (int i = 0; i < count; ++i) {
                    const Move m = legal.m[(i + game) % count];
                    if (m.GivesCheck() || (!m.IsSpecial() && board->board[m.dest] != Empty)) {
                        if ((ply + game) % 3 != 0) move = m;
                        break;
                    }
                }
                UnmoveInfo info;
                board_test::Make(*board, move, info, true, true);
            }
        }
    }
    EXPECT_GT(positions, 5000);
    EXPECT_GT(withoutMoves, 0);
}

}  // namespace
