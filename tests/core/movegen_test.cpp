// Legal move lists: the fixed generation order, castling and en-passant
// conditions, promotions, the capture list and the score sort.
#include <gtest/gtest.h>

#include "board_test_support.h"
#include "core/move_sort.h"

namespace {

using namespace board_test;
using Texts = std::vector<std::string>;

// Returns the texts of the legal moves in list order, after playing the given moves from the FEN.
// The side to move is read after those moves, since both the generator and the coordinate form
// depend on whose turn it then is.
Texts Legal(const std::string& fen, const std::string& moves = "") {
    ChessBoard board;
    LoadFen(board, fen);
    PlayMoves(board, moves);
    MoveList list;
    GenMoves(board, list);
    return MoveTexts(list, board.whiteToMove);
}

// The order follows the squares of the movers, from a1 along each rank: both knights, then the
// pawns from a to h, each with its single step before the double one. A change in this order
// breaks the test even if the set of moves stays right.
TEST(MoveGen, InitialOrderAndScores) {
    ChessBoard board;
    MoveList list;
    ASSERT_EQ(board.GenWhiteMoves(list), 20);
    const Texts expected = {"b1c3", "b1a3", "g1h3", "g1f3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4",
                            "d2d3", "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"};
    EXPECT_EQ(MoveTexts(list, true), expected);
    for (int i = 0; i < list.num; ++i) {
        EXPECT_EQ(list.m[i].score, 0);
        EXPECT_FALSE(list.m[i].GivesCheck());
    }
    // Black's full list scans from rank 8 down.
    PlayMoves(board, "e2e4");
    // Scanning from rank 8 puts the b8 knight first and the h7 pawn's double step last.
    board.GenBlackMoves(list);
    EXPECT_EQ(MoveTexts(list, false).front(), "b8c6");
    EXPECT_EQ(MoveTexts(list, false).back(), "h7h5");
}

// The right to capture hangs on the last move alone, so both its start and its landing square
// matter. In the fourth case the bishop leaves d7 for c6 while a pawn already stands on d5;
// looking just at the start square would wrongly allow e5d6.
TEST(MoveGen, EnPassantOnlyRightAfterTheDoubleStep) {
    const char* fen = "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1";
    EXPECT_TRUE(Contains(Legal(fen, "d7d5"), "e5d6"));
    EXPECT_FALSE(Contains(Legal(fen, "d7d6 e1e2 d6d5"), "e5d6")) << "two single steps";
    EXPECT_FALSE(Contains(Legal(fen, "d7d5 e1e2 e8e7"), "e5d6")) << "another move came between";
    EXPECT_FALSE(Contains(Legal("4k3/3b4/8/3pP3/8/8/8/4K3 b - - 0 1", "d7c6"), "e5d6"))
        << "the last move left d7 but did not land beside the pawn";
    ChessBoard board;
    LoadFen(board, fen);
    PlayMoves(board, "d7d5");
    MoveList list;
    board.GenWhiteMoves(list);
    int enPassant = 0;
    // An en-passant capture carries a special code as its destination instead of a square; West is
    // the capture toward the a-file, here e5 to d6. Exactly one such entry is expected.
    for (int i = 0; i < list.num; ++i) enPassant += list.m[i].dest == SpecialEnPassantWest;
    EXPECT_EQ(enPassant, 1);
}

TEST(MoveGen, CastlingConditions) {
    struct Case {
        const char* fen;
        bool kingside, queenside;
        const char* why;
    };
    // The king's start, crossing and landing squares must not be attacked, but the rook's path
    // only has to be empty. That is why a knight on b1 stops queenside castling while a rook
    // attacking b1 from b2 does not.
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true, "free"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", false, true, "right lost"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", false, false, "no rights"},
        {"r3k2r/8/8/8/8/8/8/R3K1NR w KQkq - 0 1", false, true, "piece between"},
        {"r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", true, false, "piece on b1"},
        {"r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq - 0 1", false, false, "in check"},
        {"r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1", false, true, "passes an attacked f1"},
        {"r3k2r/8/8/8/8/8/6r1/R3K2R w KQkq - 0 1", false, true, "lands on an attacked g1"},
        {"r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq - 0 1", true, true, "only b1 attacked"},
        {"r3k2r/8/8/8/8/8/2r5/R3K2R w KQkq - 0 1", true, false, "lands on an attacked c1"},
    };
    for (const Case& c : cases) {
        for (const bool flipped : {false, true}) {
            const std::string fen = flipped ? FlipFen(c.fen) : c.fen;
            const Texts moves = Legal(fen);
            EXPECT_EQ(Contains(moves, flipped ? "e8g8" : "e1g1"), c.kingside) << c.why << ": " << fen;
            EXPECT_EQ(Contains(moves, flipped ? "e8c8" : "e1c1"), c.queenside) << c.why << ": " << fen;
        }
    }
}

// Each piece walks its directions in a fixed order, one order for the full
// list and another for the capture list, the same for both colours. In these
// positions every move is legal, so the lists keep the generation order.
TEST(MoveGen, DirectionOrderOfEachPiece) {
    // One position and the moves expected from a single square, joined by spaces, for the full
    // list and for the capture list.
    struct Case {
        const char* fen;
        const char* from;
        const char* full;  // nullptr: not looked at
        const char* captures;
    };
    // The rook row shows the two orders: the full list goes north, west, east, south, the capture
    // list north, west, south, east. The bishop likewise swaps its last two directions, and the
    // queen walks the bishop's directions before the rook's in both lists. The last king row has
    // one capture of each kind, c4 straight and e5 diagonal, and so fixes that the straight group
    // comes first.
    const Case cases[] = {
        {"K7/8/2p1p3/1p3p2/3N4/1p3p2/2p1p3/7k w - - 0 1", "d4",
         "d4e6 d4e2 d4c6 d4c2 d4f5 d4f3 d4b5 d4b3", "d4e6 d4c6 d4e2 d4c2 d4f5 d4f3 d4b5 d4b3"},
        {"K7/8/1p3p2/8/3B4/8/1p3p2/7k w - - 0 1", "d4", "d4e5 d4f6 d4c5 d4b6 d4e3 d4f2 d4c3 d4b2",
         "d4f6 d4b6 d4b2 d4f2"},
        {"K7/3p4/8/8/1p1R2p1/8/3p4/7k w - - 0 1", "d4", "d4d5 d4d6 d4d7 d4c4 d4b4 d4e4 d4f4 d4g4 d4d3 d4d2",
         "d4d7 d4b4 d4d2 d4g4"},
        {"K7/3p4/1p3p2/8/1p1Q2p1/8/1p1p1p2/7k w - - 0 1", "d4",
         "d4e5 d4f6 d4c5 d4b6 d4e3 d4f2 d4c3 d4b2 d4d5 d4d6 d4d7 d4c4 d4b4 d4e4 d4f4 d4g4 d4d3 d4d2",
         "d4f6 d4b6 d4b2 d4f2 d4d7 d4b4 d4d2 d4g4"},
        {"7K/1P1P1P2/8/1P1q2P1/8/1P3P2/3P4/k7 b - - 0 1", "d5",
         "d5e6 d5f7 d5c6 d5b7 d5e4 d5f3 d5c4 d5b3 d5d6 d5d7 d5c5 d5b5 d5e5 d5f5 d5g5 d5d4 d5d3 d5d2",
         "d5f7 d5b7 d5b3 d5f3 d5d7 d5b5 d5d2 d5g5"},
        {"7k/8/8/8/3K4/8/8/8 w - - 0 1", "d4", "d4d5 d4e5 d4c5 d4e4 d4c4 d4e3 d4c3 d4d3", ""},
        // The king's captures: undefended knights around it, in two groups,
        // and one capture from each group.
        {"7k/8/8/3n4/2nKn3/3n4/8/8 w - - 0 1", "d4", nullptr, "d4d5 d4d3 d4e4 d4c4"},
        {"7k/8/8/2n1n3/3K4/2n1n3/8/8 w - - 0 1", "d4", nullptr, "d4e5 d4c5 d4e3 d4c3"},
        {"7k/8/8/4r3/2bK4/8/8/8 w - - 0 1", "d4", nullptr, "d4c4 d4e5"},
    };
    // Keeps the list order but drops the moves of other pieces, so the kings and pawns in these
    // positions don't disturb the comparison.
    const auto movesFrom = [](const MoveList& list, bool white, const std::string& from) {
        std::string joined;
        for (const std::string& text : MoveTexts(list, white))
            if (text.starts_with(from)) joined += (joined.empty() ? "" : " ") + text;
        return joined;
    };
    for (const Case& c : cases) {
        ChessBoard board;
        LoadFen(board, c.fen);
        MoveList list;
        if (c.full != nullptr) {
            GenMoves(board, list);
            EXPECT_EQ(movesFrom(list, board.whiteToMove, c.from), c.full) << c.fen;
        }
        GenCaptures(board, list);
        EXPECT_EQ(movesFrom(list, board.whiteToMove, c.from), c.captures) << c.fen;
    }
}

// Only promotions have a fifth character in coordinate form, so the length filters out the king's
// moves. The four pieces for the push to e8 come before the four for the capture on d8.
TEST(MoveGen, PromotionsQueenFirst) {
    const Texts moves = Legal("3n2k1/4P3/8/8/8/8/8/K7 w - - 0 1");
    const Texts expected = {"e7e8q", "e7e8r", "e7e8b", "e7e8n", "e7d8q", "e7d8r", "e7d8b", "e7d8n"};
    Texts promotions;
    for (const std::string& text : moves)
        if (text.size() == 5) promotions.push_back(text);
    EXPECT_EQ(promotions, expected);
}

// An empty list means either stalemate or mate; the list by itself does not tell them apart.
TEST(MoveGen, NoLegalMove) {
    EXPECT_TRUE(Legal("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1").empty()) << "stalemate";
    EXPECT_TRUE(Legal("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3").empty()) << "mate";
}

// The list holds every legal move of a position with more than 200.
TEST(MoveGen, MoreThanTwoHundredMoves) {
    static_assert(MaxMoves > 200);
    ChessBoard board;
    LoadFen(board, "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1");
    MoveList list;
    EXPECT_EQ(board.GenWhiteMoves(list), 218);
    // Sorting first is necessary because std::unique finds only neighbouring duplicates; a result
    // equal to end() means that all 218 texts differ.
    Texts texts = MoveTexts(list, true);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end());
}

// The capture list also holds promotions that take nothing: b1 is empty here, yet all four b2b1
// moves are in it.
TEST(MoveGen, CaptureListOrder) {
    ChessBoard board;
    LoadFen(board, "4k3/8/8/2r1p3/3N4/8/1pP5/4K3 b - - 0 1");
    MoveList list;
    board.GenBlackCaptures(list);
    // Black's captures, too, are scanned from rank 1 up: the b2 pawn's
    // promotions first, then the rook, then the e5 pawn.
    const Texts expected = {"b2b1q", "b2b1r", "b2b1b", "b2b1n", "c5c2", "e5d4"};
    EXPECT_EQ(MoveTexts(list, false), expected);
}

// White wants the highest score first, Black the lowest. The source squares 26 to 30 merely label
// the entries. The expected orders come from picking the best remaining entry and swapping it into
// place, which is not a stable sort: for Black, 28 swaps with 26, then 26 with 27, then 30 with
// 27, leaving 29 ahead of 27 although both score 9.
TEST(MoveGen, SortTakesTheEarliestOfEqualBestScores) {
    MoveList list;
    const std::int16_t scores[] = {5, 9, -3, 9, 5};
    for (int i = 0; i < 5; ++i) {
        list.Add(26 + i, 50 + i);
        list.m[i].score = scores[i];
    }
    MoveList white = list, black = list;
    SortMovesByScore<Side::White>(white);
    SortMovesByScore<Side::Black>(black);
    const int whiteOrder[] = {27, 29, 26, 30, 28}, blackOrder[] = {28, 26, 30, 29, 27};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(white.m[i].From(), whiteOrder[i]) << i;
        EXPECT_EQ(black.m[i].From(), blackOrder[i]) << i;
    }
}

}  // namespace

namespace {

// An illegal move's slot is filled with the list's last move.
TEST(MoveGen, IllegalMoveTakesTheLastMoveSlot) {
    // Before filtering, the king's moves are e2, f2, d2, f1, d1, followed by the eight promotions.
    // The rook on d8 rules out d2 and d1: the last move, e7d8n, fills the slot of d2, and then
    // e7d8b, the new last one, fills that of d1.
    const Texts expected = {"e1e2",  "e1f2",  "e7d8n", "e1f1",  "e7d8b", "e7e8q",
                            "e7e8r", "e7e8b", "e7e8n", "e7d8q", "e7d8r"};
    EXPECT_EQ(Legal("3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1"), expected);
}

}  // namespace
