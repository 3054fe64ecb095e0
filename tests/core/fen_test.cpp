/*
 * Feeds FEN records to the board and checks both outcomes. Good records go through LoadFen or
 * SetBoardFromFen, and the tests then look at the fields derived from the text: flags, previous
 * move, counters and check state. Bad ones must make SetBoardFromFen return false with a reason
 * and leave the initial position. BoardSnapshot::Difference gives nullptr when two boards agree,
 * so it serves as the equality test.
 */
#include <gtest/gtest.h>

#include "board_test_support.h"
#include "core/board_check.h"

namespace {

using namespace board_test;

TEST(Fen, InitialFenMatchesInit) {
    ChessBoard fromFen, initial;
    LoadFen(fromFen, InitialFen);
    EXPECT_EQ(BoardSnapshot(initial).Difference(fromFen), nullptr);
}

// A castling right that the record leaves out is stored as a moved rook: "Qk" lacks K and q, hence
// WKRMoved and BQRMoved. The en-passant square e3 becomes a previous move e2-e4, which is what
// lets d4e3 be generated.
TEST(Fen, FieldsAreConsistent) {
    ChessBoard board;
    LoadFen(board, "r3k2r/8/8/8/3pP3/8/8/R3K3 b Qk e3 7 30");
    EXPECT_EQ(FindBoardInconsistency(board, true), nullptr);
    EXPECT_FALSE(board.whiteToMove);
    EXPECT_EQ(board.flags, WKRMoved | BQRMoved);
    EXPECT_EQ(board.prevMove.From(), MakeSquare(4, 1));
    EXPECT_EQ(board.prevMove.dest, MakeSquare(4, 3));
    // The half-move clock is turned into a ply before the start: -1 - 7 = -8, while a clock of 0
    // gives -1.
    EXPECT_EQ(board.lastCapOrPawn, -8);
    EXPECT_EQ(board.currentPlyNumber, 0);
    // With Black to move an occurrence counts in the upper nibble, so one occurrence reads 16.
    EXPECT_EQ(board.repetitionTable[board.hashCode % RepetitionTableSize], 16);
    MoveList list;
    board.GenBlackMoves(list);
    EXPECT_TRUE(Contains(MoveTexts(list, false), "d4e3"));
    EXPECT_TRUE(Contains(MoveTexts(list, false), "e8g8"));
    EXPECT_FALSE(Contains(MoveTexts(list, false), "e8c8"));

    LoadFen(board, "4k3/8/8/8/8/8/8/R3K2R w - - 0 1");
    // With no right left for a side, its king is marked as moved as well as both rooks.
    EXPECT_EQ(board.flags, WKMoved | WKRMoved | WQRMoved | BKMoved | BKRMoved | BQRMoved);
    LoadFen(board, "4k3/8/8/8/8/8/8/4K2r w - - 0 1");
    EXPECT_TRUE(board.WhiteInCheck());
    EXPECT_FALSE(board.BlackInCheck());
}

TEST(Fen, MalformedRecordsAreRejectedWithAReason) {
    struct Case {
        const char* fen;
        const char* message;  // part of the message
    };
    // The message is matched as a substring, so a row needs just the words that name its rule.
    // Piece counts are weighed against missing pawns: sixteen queens exceed the nine that one
    // queen and eight promotions allow, and with all eight pawns at home even a second queen is
    // too many.
    const Case cases[] = {
        {"", "6 fields"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 extra", "6 fields"},
        {"rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "unknown piece letter 'x'"},
        {"rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "rank 7 has 7 squares"},
        {"rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "rank 7 has more than 8"},
        {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "unknown piece letter '9'"},
        {"rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "8 ranks expected, found 7"},
        {"rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "more than 8 ranks"},
        {"rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1", "black has 0 kings"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKKBNR w kq - 0 1", "white has 2 kings"},
        {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "pawn on a1"},
        {"4k2p/8/8/8/8/8/8/4K3 w - - 0 1", "pawn on h8"},
        {"4k3/8/8/8/8/8/8/4K2r b - - 0 1", "the side not to move (white) is in check"},
        {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "side to move"},
        {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", "castling right 'K' needs the king on e1 and a rook on h1"},
        {"4k3/8/8/8/8/8/8/R3K3 w QQ - 0 1", "given twice"},
        {"4k3/8/8/8/8/8/8/R3K3 w X - 0 1", "unknown castling letter"},
        {"4k3/8/8/8/8/8/8/4K3 w - e6 0 1", "without the black pawn on e5"},
        {"4k3/8/8/8/3pP3/8/8/4K3 b - e6 0 1", "not a square on rank 3"},
        {"4k3/8/8/8/3pP3/8/4P3/4K3 b - e3 0 1", "without the white pawn on e4"},
        {"4k3/8/8/8/8/8/8/4K3 w - - -1 1", "half-move clock"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 0", "move number"},
        {"QQQQQQQQ/QQQQQQQQ/8/8/8/8/8/k3K3 w - - 0 1", "more pieces than promotions"},
        {"4k3/pppppppp/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1", "more pieces than promotions"},
        // Positions no game reaches.
        {"4k3/8/8/8/8/B7/PPPPPPPP/2B1K3 w - - 0 1", "more pieces than promotions"},  // two bishops on dark squares
        {"4k3/2NP4/5N2/8/8/8/8/4K3 b - - 0 1", "in check from 3 pieces"},
        {"4k3/3P4/5N2/8/8/8/8/4K3 b - - 0 1", "neither attacks along a line"},
        {"4k3/8/8/8/8/3n1n2/8/4K3 w - - 0 1", "neither attacks along a line"},
        {"R6k/8/8/8/5P2/8/8/4K3 b - f3 0 1", "does not come from that double step"},
    };
    for (const Case& c : cases) {
        ChessBoard board;
        std::string error;
        EXPECT_FALSE(SetBoardFromFen(board, c.fen, error)) << c.fen;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.fen << " gave: " << error;
        // Equality with a new board shows that no half-read record stays behind.
        EXPECT_EQ(BoardSnapshot(ChessBoard()).Difference(board), nullptr) << "left in the initial position";
    }
}

// These are the near neighbours of the rejected check and material cases, guarding against rules
// that are too strict. In the first, a knight leaving e4 for d6 opens the rook's file, so two
// checkers are possible.
TEST(Fen, AcceptsChecksThatAMoveCanGive) {
    const char* reachable[] = {
        "4k3/8/3N4/8/8/8/8/4R1K1 b - - 0 1",  // knight and rook: a discovered double check
        "4k3/3P4/8/8/8/8/8/4K3 b - - 0 1",
        "8/8/8/4k3/5P2/8/8/4K3 b - f3 0 1",   // the double step gives the check
        "8/8/8/8/5P1k/8/8/K3B3 b - f3 0 1",   // the double step uncovers the bishop's check
        "2b1kb2/8/8/8/8/8/8/2B1KB2 w - - 0 1",
        "4k3/8/8/8/8/8/PPPPPPPP/2B1KB2 w - - 0 1",
    };
    for (const char* fen : reachable) {
        ChessBoard board;
        std::string error;
        EXPECT_TRUE(SetBoardFromFen(board, fen, error)) << fen << ": " << error;
    }
}

// Without the two counters the clock counts as 0, so lastCapOrPawn is -1. The doubled space must
// not produce an empty field.
TEST(Fen, AcceptsFourFields) {
    ChessBoard board;
    std::string error;
    EXPECT_TRUE(SetBoardFromFen(board, "4k3/8/8/8/8/8/8/4K3 b -  -", error)) << error;
    EXPECT_EQ(board.lastCapOrPawn, -1);
}

}  // namespace
