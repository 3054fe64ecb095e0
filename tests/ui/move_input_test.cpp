/*
 * Checks the two steps that turn typed input into a move. ParseMoveText reads a text against the
 * board and gives two squares; MakeMoveFromSquares turns two squares into a Move whose dest may be
 * a special code for castling, en passant or promotion, and asks the UI when there is a piece to
 * choose. The first three tests compare squares as text through Parse. The last one feeds squares
 * directly, with PromotionUI answering in place of a person.
 */
#include <gtest/gtest.h>

#include "ui/human_player.h"
#include "ui/move_text.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

using MoveInputTest = FrontEndTest;

// Square 0 is no square, so a source or dest left at 0 shows as "--" in a failed comparison. File
// 4 and rank 1 give "e2".
std::string SquareText(int square) {
    if (square == 0) return "--";
    return {char('a' + FileOf(square)), char('1' + RankOf(square))};
}

// The squares ParseMoveText gives, as "e2e4", or "none".
std::string Parse(ChessBoard& board, const std::string& word) {
    int source = 0, dest = 0;
    if (!ParseMoveText(word, board, source, dest)) return "none";
    return SquareText(source) + SquareText(dest);
}

TEST_F(MoveInputTest, MoveTextInTheInitialPosition) {
    ChessBoard board;
    // A piece letter needs the dash ("N-f3", not "Nf3") and takes no source square with it.
    // Castling texts give the king's squares even here, where the bishop and knight still stand in
    // the way, so a parsed text is not yet a legal move.
    const std::pair<const char*, const char*> cases[] = {
        {"e4", "e2e4"},   {"d3", "d2d3"},   {"E4", "e2e4"},   {"N-f3", "g1f3"}, {"n-F3", "g1f3"},
        {"e2-e4", "e2e4"}, {"P-e4", "e2e4"}, {"g1-f3", "none"}, {"Ng1-f3", "none"}, {"e5", "none"},
        {"K-e2", "none"},  {"Nf3", "none"},   {"e2e4", "none"}, {"x", "none"},     {"-", "none"},
        {"oo", "e1g1"},   {"O-O", "e1g1"},  {"o-o-o", "e1c1"}, {"OOO", "e1c1"},  {"0-0", "none"},
        {"ep", "none"},   {"", "none"},
    };
    for (const auto& [word, expected] : cases) EXPECT_EQ(Parse(board, word), expected) << word;
}

TEST_F(MoveInputTest, MoveTextCapturesAmbiguityAndEnPassant) {
    ChessBoard board;
    // White: pawns e4 and c4 can both take d5; knights on b1 and f3 both reach d2;
    // Black has just played d7-d5 beside the e5 pawn... on the other wing.
    FromFen(board, "4k3/8/8/3pP3/2P5/5N2/8/1N2K3 w - d6 0 1");
    // Only the c4 pawn can take the pawn on d5, so "PxP" is unique, while two knights reach d2 and
    // "N-d2" is refused. The e5 pawn takes in passing, which "ep" names but "e5xd6" does not, as
    // d6 is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"N-d2", "none"},  {"Nb1-d2", "none"}, {"PxP", "c4d5"},  {"c4xd5", "c4d5"}, {"e4xd5", "none"},
        {"cxd5", "none"},  {"pxd5", "c4d5"},   {"ep", "e5d6"},   {"e.p.", "e5d6"},  {"e5xd6", "none"},
        {"NxK", "none"},   {"K-d2", "e1d2"},   {"e6", "e5e6"},
    };
    for (const auto& [word, expected] : cases) EXPECT_EQ(Parse(board, word), expected) << word;

    // Black to move: the same texts name Black's pieces.
    FromFen(board, "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1");
    EXPECT_EQ(Parse(board, "ep"), "d4e3");
    EXPECT_EQ(Parse(board, "d3"), "d4d3");
    // The FEN gives no castling rights, yet the text still yields the king's squares for the side
    // to move.
    EXPECT_EQ(Parse(board, "oo"), "e8g8");
    EXPECT_EQ(Parse(board, "ooo"), "e8c8");
}

TEST_F(MoveInputTest, PawnReachingTheLastRankMatchesOnlyAsAQueen) {
    ChessBoard board;
    FromFen(board, "3r3k/4P3/8/8/8/8/8/4K3 w - - 0 1");
    // A promotion is four legal moves with the same two squares. They must count as one here, or
    // the text would be refused as ambiguous.
    EXPECT_EQ(Parse(board, "e8"), "e7e8");
    EXPECT_EQ(Parse(board, "PxR"), "e7d8");
    EXPECT_EQ(Parse(board, "e7xd8"), "none") << "a square names a pawn to be taken";
}

// Builds the move from two squares with promotion answers from a fixed letter.
class PromotionUI : public ChessUI_stdio {
public:
    using ChessUI_stdio::ChessUI_stdio;
    int ChoosePromotion(int, SideCode side) override {
        asked.push_back(side);
        return answer;
    }
    // Differs from the 4 expected where nobody is asked, so the dest code shows whether this
    // answer was used.
    int answer = 3;
    std::vector<SideCode> asked;
};

TEST_F(MoveInputTest, MoveFromSquaresUsesTheSpecialCodes) {
    Console console;
    PromotionUI ui(console.in, console.out);
    ChessBoard board;
    struct Case {
        const char* fen;
        int source, dest;
        int expectedDest;
        bool asks;
    };
    // Promotion asks only when the pawn can really get there. With the king on e8 or White's own
    // knight on b8 the move is still built, as code + 4 without a question, and its legality is
    // left for others to judge.
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", SqE1, SqG1, SpecialCastleKingside, false},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", SqE1, SqC1, SpecialCastleQueenside, false},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", SqE1, SqF1, SqF1, false},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", SqE8, SqG8, SpecialCastleKingside, false},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", SqE8, SqC8, SpecialCastleQueenside, false},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", MakeSquare(4, 4), MakeSquare(3, 5), SpecialEnPassantWest, false},
        {"4k3/8/8/4Pp2/8/8/8/4K3 w - f6 0 1", MakeSquare(4, 4), MakeSquare(5, 5), SpecialEnPassantEast, false},
        {"3rkr2/4P3/8/8/8/8/8/4K3 w - - 0 1", MakeSquare(4, 6), SqE8, SpecialPromote + 4, false},  // blocked: queen
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", MakeSquare(0, 6), SqA8, SpecialPromote + 3, true},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", MakeSquare(0, 6), SqB8, SpecialPromoteCaptureEast + 3, true},
        {"1N2k3/P7/8/8/8/8/8/4K3 w - - 0 1", MakeSquare(0, 6), SqB8, SpecialPromoteCaptureEast + 4, false},
        {"4k3/8/8/8/8/8/1p6/R3K3 b - - 0 1", MakeSquare(1, 1), SqA1, SpecialPromoteCaptureWest + 3, true},
        {"4k3/8/8/8/8/8/1p6/4K3 b - - 0 1", MakeSquare(1, 1), SqB1, SpecialPromote + 3, true},
    };
    for (const Case& c : cases) {
        FromFen(board, c.fen);
        ui.asked.clear();
        Move move;
        ASSERT_TRUE(MakeMoveFromSquares(move, board, c.source, c.dest, ui)) << c.fen;
        EXPECT_EQ(move.From(), c.source) << c.fen;
        EXPECT_EQ(move.dest, c.expectedDest) << c.fen;
        EXPECT_EQ(move.score, 0);
        // The list is cleared before each case, so its size is the number of questions for this
        // move alone.
        EXPECT_EQ(ui.asked.size(), c.asks ? 1u : 0u) << c.fen;
        if (c.asks) {
            EXPECT_EQ(ui.asked[0], board.WhiteToMove() ? WhiteSide : BlackSide);
        }
    }
    Move move;
    // Squares run 12 to a rank from a1 at 26, so h1 is 33 and a2 is 38: 36 lies in the border
    // between two ranks, 25 just before a1 and 118 just after h8 at 117.
    for (int outside : {0, 25, 36, 118, 200}) {
        EXPECT_FALSE(MakeMoveFromSquares(move, board, outside, SqA1, ui)) << outside;
        EXPECT_FALSE(MakeMoveFromSquares(move, board, SqA1, outside, ui)) << outside;
    }
}

}  // namespace
