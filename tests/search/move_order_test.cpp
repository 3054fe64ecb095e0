// Ordering scores of the legality filter and the history tables behind them.
#include "eval/material.h"
#include "search/move_order.h"
#include "search_fixture.h"

namespace {

class OrderingTest : public ::testing::Test {
protected:
    // The list as the search would see it at ply.
    MoveList Ordered(ChessBoard& board, int ply) {
        MoveList list;
        board_test::GenMoves(board, list);  // plain first: the player's list must hold the same moves
        MoveList ordered;
        if (board.whiteToMove) {
            const SearchState& state = StateOf(*player);
            const OrderingScorer<Side::White> ordering(state, ply, followExpected, state.hashMove);
            board.GenWhiteMoves(ordered, &ordering);
        } else {
            const SearchState& state = StateOf(*player);
            const OrderingScorer<Side::Black> ordering(state, ply, followExpected, state.hashMove);
            board.GenBlackMoves(ordered, &ordering);
        }
        EXPECT_EQ(ordered.num, list.num);
        return ordered;
    }
    int ScoreOf(ChessBoard& board, int ply, const char* text) {
        const MoveList list = Ordered(board, ply);
        const Move wanted = FindMove(board, text);
        for (int i = 0; i < list.num; ++i)
            if (SameMove(list.m[i], wanted)) return list.m[i].score;
        ADD_FAILURE() << text;
        return 0;
    }

    // Must stay above player, whose initializer uses it: members are built in the order of their
    // declaration.
    RecordingUI ui;
    std::unique_ptr<ComputerChessPlayer> player = FixedDepthPlayer(ui, 1);
    bool followExpected = false;  // the node lies on the expected line
};

TEST_F(OrderingTest, SmallTermsOnTopOfTheMaterialBalance) {
    struct Case {
        const char* what;
        const char* fen;
        const char* move;
        int expected;  // the mover's gain over the material balance after the move
    };
    // Each sum lists the terms one by one: the rook check is 45 - 3 + 5 = 47. A captured piece is
    // already in the material after the move, so the 207 of e4d5 comes on top of the pawn won. The
    // d6 in that position says Black has just played d7d5, which makes d5 the square just moved
    // to.
    const Case cases[] = {
        {"pawn forward from its first ranks", InitialFen, "e2e4", 5},
        {"knight: its kind, then the forward bonus", InitialFen, "g1f3", -1 + 5},
        {"pawn recaptures on the square just moved to",
         "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "e4d5", 210 - 3},
        {"rook check from the back rank", "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "a1a8", 45 - 3 + 5},
        {"king move gives up its kind", "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1e2", -5 + 5},
        {"a side step earns no forward bonus", "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1d1", -5},
        {"castling: no piece terms", "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", 0},
        {"knight onto a square a pawn attacks", "4k3/8/8/8/3p4/8/8/4KN2 w - - 0 1", "f1e3", -1 - 1 + 5},
        {"knight beside that pawn instead", "4k3/8/8/8/3p4/8/8/4KN2 w - - 0 1", "f1d2", -1 + 5},
    };
    for (const Case& c : cases) {
        for (bool flipped : {false, true}) {
            const std::string fen = flipped ? FlipFen(c.fen) : c.fen;
            const std::string move = flipped ? FlipMoveText(c.move) : c.move;
            SCOPED_TRACE(std::string(c.what) + ": " + fen + " " + move);
            auto board = FenBoard(fen);
            Move made = FindMove(*board, move.c_str());
            UnmoveInfo info;
            board_test::Make(*board, made, info, true, true);
            // Read while the move stands on the board, so captures count; the move is then taken
            // back because ScoreOf generates from the position before it.
            const int material = MaterialScore(board->wmaterial, board->bmaterial);
            board_test::Unmake(*board, made, info);
            // Only the small terms change sign here, since the flipped board's material is already
            // reversed: e2e4 expects material + 5, its twin e7e5 material - 5.
            EXPECT_EQ(ScoreOf(*board, 1, move.c_str()), material + (flipped ? -c.expected : c.expected));
        }
    }
}

TEST_F(OrderingTest, ExpectedLineFirstThenTableMoveBothColours) {
    for (bool white : {true, false}) {
        SCOPED_TRACE(white);
        auto board = FenBoard(white ? InitialFen : "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
        const int sign = white ? 1 : -1;
        followExpected = true;
        StateOf(*player).expectedLine.depth = 3;
        StateOf(*player).expectedLine.m[3] = FindMove(*board, white ? "h2h3" : "h7h6");
        StateOf(*player).hashMove = FindMove(*board, white ? "a2a3" : "a7a6");
        MoveList list = Ordered(*board, 3);
        EXPECT_EQ(MoveText(list.m[0], white), white ? "h2h3" : "h7h6");
        EXPECT_EQ(list.m[0].score, sign * 20000);
        EXPECT_EQ(MoveText(list.m[1], white), white ? "a2a3" : "a7a6");
        EXPECT_EQ(list.m[1].score, sign * 10000);
        for (int i = 2; i < list.num; ++i) EXPECT_LT(sign * list.m[i].score, 1000);

        // Off the expected line, or past its end, the key does not apply.
        followExpected = false;
        EXPECT_NE(Ordered(*board, 3).m[0].score, sign * 20000);
        followExpected = true;
        StateOf(*player).expectedLine.depth = 2;
        EXPECT_NE(Ordered(*board, 3).m[0].score, sign * 20000);
        StateOf(*player).hashMove.source = 0;  // no table move
        EXPECT_NE(Ordered(*board, 3).m[0].score, sign * 10000);
        followExpected = false;
    }
}

TEST_F(OrderingTest, ParentsBestLineReplyAndHistoryAddToTheScore) {
    ChessBoard board;
    const int base = ScoreOf(board, 2, "d2d4");
    StateOf(*player).plyPath[1].depth = 2;
    StateOf(*player).plyPath[1].m[2] = FindMove(board, "d2d4");
    EXPECT_EQ(ScoreOf(board, 2, "d2d4"), base + 45);
    StateOf(*player).plyPath[1].depth = 1;  // the parent's line ends before this ply
    EXPECT_EQ(ScoreOf(board, 2, "d2d4"), base);

    const Move move = FindMove(board, "d2d4");
    StateOf(*player).whiteHistory[HistoryIndex<Side::White>(move)] = 160;
    EXPECT_EQ(ScoreOf(board, 2, "d2d4"), base + 10);
    StateOf(*player).blackHistory[HistoryIndex<Side::White>(move)] = 1600;  // the other colour's table
    EXPECT_EQ(ScoreOf(board, 2, "d2d4"), base + 10);
}

TEST(History, IndexUsesTheLandingSquareOfSpecialMoves) {
    auto square = [](const char* name) { return Square64(MakeSquare(name[0] - 'a', name[1] - '1')); };
    auto index = [&](const char* from, const char* to) { return 64 * square(from) + square(to); };
    // dest is either a board square or a special code; a code holds no square, so the index must
    // work out the landing square from the source and the colour.
    auto move = [](const char* from, int dest) {
        Move m;
        m.source = std::uint8_t(MakeSquare(from[0] - 'a', from[1] - '1'));
        m.dest = std::uint8_t(dest);
        return m;
    };
    EXPECT_EQ(HistoryIndex<Side::White>(move("e2", MakeSquare(4, 3))), index("e2", "e4"));
    EXPECT_EQ(HistoryIndex<Side::White>(move("b7", SpecialPromote + 4)), index("b7", "b8"));
    EXPECT_EQ(HistoryIndex<Side::White>(move("b7", SpecialPromoteCaptureEast + 1)), index("b7", "c8"));
    EXPECT_EQ(HistoryIndex<Side::White>(move("b7", SpecialPromoteCaptureWest + 1)), index("b7", "a8"));
    EXPECT_EQ(HistoryIndex<Side::White>(move("e5", SpecialEnPassantEast)), index("e5", "f6"));
    EXPECT_EQ(HistoryIndex<Side::White>(move("e5", SpecialEnPassantWest)), index("e5", "d6"));
    EXPECT_EQ(HistoryIndex<Side::White>(move("e1", SpecialCastleKingside)), index("e1", "g1"));
    // For Black the same codes lead down the board, b2 to b1, while east and west keep their
    // files: b2 east lands on c1, e4 west on d3.
    EXPECT_EQ(HistoryIndex<Side::Black>(move("b2", SpecialPromote + 4)), index("b2", "b1"));
    EXPECT_EQ(HistoryIndex<Side::Black>(move("b2", SpecialPromoteCaptureEast + 1)), index("b2", "c1"));
    EXPECT_EQ(HistoryIndex<Side::Black>(move("e4", SpecialEnPassantWest)), index("e4", "d3"));
    EXPECT_EQ(HistoryIndex<Side::Black>(move("e8", SpecialCastleKingside)), index("e8", "g8"));
    // Queen-side castling of either colour shares index 0; nothing else lands there.
    EXPECT_EQ(HistoryIndex<Side::White>(move("e1", SpecialCastleQueenside)), 0);
    EXPECT_EQ(HistoryIndex<Side::Black>(move("e8", SpecialCastleQueenside)), 0);
    // An index of 0 needs source and target both to be square 0, which no move that changes its
    // square can give.
    EXPECT_NE(HistoryIndex<Side::White>(move("b1", MakeSquare(0, 2))), 0);
}

TEST(History, GrowsToItsCeilingAndHalvesAtEachSearch) {
    RecordingUI ui;
    auto player = FixedDepthPlayer(ui, 1);
    Move move;
    move.source = SqE1;
    move.dest = SqE1 + 1;
    std::int16_t& entry = StateOf(*player).whiteHistory[HistoryIndex<Side::White>(move)];
    entry = 2799;
    UpdateHistory<Side::White>(StateOf(*player).whiteHistory.get(), move);
    EXPECT_EQ(entry, 2834);
    UpdateHistory<Side::White>(StateOf(*player).whiteHistory.get(), move);
    EXPECT_EQ(entry, 2834);
    StateOf(*player).blackHistory[7] = 35;
    AgeHistory(StateOf(*player));
    EXPECT_EQ(entry, 1417);
    EXPECT_EQ(StateOf(*player).blackHistory[7], 17);
}

}  // namespace
