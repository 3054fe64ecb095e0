// The node searches: mate and stalemate at a full-width node, repetition in
// the search line, answers from the transposition table, the cut-off margin
// and what quiescence tries.
#include "core/board_traits.h"
#include "eval/material.h"
#include "search/transposition.h"
#include "search_fixture.h"

namespace {

// Searches the side to move's full-width node at ply on a fresh player.
Score SearchNode(ComputerChessPlayer& player, ChessBoard& board, int ply, Score alpha, Score beta) {
    return WithSide(board.whiteToMove,
                    [&]<Side S>() { return SearchTestPeer::Search<S>(player, board, ply, alpha, beta, false); });
}

TEST(NodeSearch, MateAndStalemateAtAFullWidthNode) {
    struct Case {
        const char* fen;
        int whiteScore;
    };
    const Case cases[] = {
        {"8/8/8/8/8/5k2/6q1/7K w - - 0 1", -29970},  // mated at ply 3
        {"8/8/8/3k4/8/8/2q5/K7 w - - 0 1", 0},       // stalemated
    };
    for (const Case& c : cases) {
        for (bool flipped : {false, true}) {
            const std::string fen = flipped ? FlipFen(c.fen) : c.fen;
            SCOPED_TRACE(fen);
            auto board = FenBoard(fen);
            RecordingUI ui;
            auto player = FixedDepthPlayer(ui, 5);
            StateOf(*player).searchDepth = 5;
            EXPECT_EQ(SearchNode(*player, *board, 3, -RootWindow, RootWindow), flipped ? -c.whiteScore : c.whiteScore);
        }
    }
}

TEST(NodeSearch, RepetitionInTheLineIsADrawUnlessTheHashesOnlyCollide) {
    RecordingUI ui;
    auto player = FixedDepthPlayer(ui, 6);
    StateOf(*player).searchDepth = 6;

    // The initial position again after four plies: a real repetition.
    ChessBoard board;
    StateOf(*player).hashAtPly[0] = board.hashCode;
    board_test::PlayMoves(board, "g1f3 g8f6 f3g1 f6g8");
    EXPECT_EQ(SearchTestPeer::Search<Side::White>(*player, board, 4, -RootWindow, RootWindow, false), 0);
    EXPECT_EQ(StateOf(*player).generatedMoves, 0);

    // The same hash four plies back, but the position never occurred there:
    // two positions sharing a hash.
    ChessBoard fresh;
    board_test::PlayMoves(fresh, "e2e4 e7e5 g1f3 b8c6 f1c4");
    StateOf(*player).hashAtPly[1] = fresh.hashCode;
    StateOf(*player).generatedMoves = 0;
    SearchTestPeer::Search<Side::Black>(*player, fresh, 5, -RootWindow, RootWindow, false);
    EXPECT_GT(StateOf(*player).generatedMoves, 0);
}

TEST(NodeSearch, TableAnswersMoveMateScoresByThePlyDifference) {
    for (bool white : {true, false}) {
        SCOPED_TRACE(white);
        auto board = FenBoard(white ? InitialFen : "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
        RecordingUI ui;
        auto player = FixedDepthPlayer(ui, 5);
        StateOf(*player).searchDepth = 5;
        Move stored = FindMove(*board, white ? "d2d4" : "d7d5");
        stored.score = Score(white ? 29950 : -29950);
        TranspositionTable& table = player->Table();
        if (white)
            table.Store<Side::White>(*board, 10, 1, stored, -RootWindow, RootWindow);
        else
            table.Store<Side::Black>(*board, 10, 1, stored, -RootWindow, RootWindow);
        // Found at ply 1, read at ply 3: the mate is two plies nearer the root there.
        EXPECT_EQ(SearchNode(*player, *board, 3, -RootWindow, RootWindow), white ? 29930 : -29930);
        EXPECT_EQ(StateOf(*player).visitedNodes, 0);
    }
}

TEST(NodeSearch, BoundFromTheTableAnswersOnlyAWindowInsideItsOwn) {
    struct Case {
        int alpha, beta;
        bool answered;
    };
    const Case cases[] = {{-50, 50, true}, {-100, 100, true}, {-50, 200, false}, {-150, 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        ChessBoard board;
        RecordingUI ui;
        auto player = FixedDepthPlayer(ui, 2);
        StateOf(*player).searchDepth = 2;
        Move stored = FindMove(board, "e2e4");
        stored.score = 500;  // above its window (-100, 100): a lower bound
        player->Table().Store<Side::White>(board, 5, 1, stored, -100, 100);
        const Score score =
            SearchTestPeer::Search<Side::White>(*player, board, 1, Score(c.alpha), Score(c.beta), false);
        EXPECT_EQ(StateOf(*player).visitedNodes == 0, c.answered);
        if (c.answered) {
            EXPECT_EQ(score, 500);
        }
    }
}

// A reply that only equals the opponent's bound does not cut off; one that
// passes it by the bias does. Both colours, on a quiet position whose replies
// are scored by the evaluation alone.
TEST(NodeSearch, CutOffNeedsTheBoundPassedByTheBias) {
    const std::string fen = "7k/8/8/8/8/8/P7/K7 w - - 0 1";
    for (const std::string& position : {fen, FlipFen(fen)}) {
        SCOPED_TRACE(position);
        auto board = FenBoard(position);
        const bool white = board->whiteToMove;

        // The first move the node will try, and the score its reply node gives it.
        RecordingUI ui;
        auto probe = FixedDepthPlayer(ui, 1);
        StateOf(*probe).searchDepth = 1;
        MoveList list;
        const Move noTableMove{};
        const OrderingScorer<Side::White> whiteOrdering(StateOf(*probe), 1, false, noTableMove);
        const OrderingScorer<Side::Black> blackOrdering(StateOf(*probe), 1, false, noTableMove);
        white ? board->GenWhiteMoves(list, &whiteOrdering) : board->GenBlackMoves(list, &blackOrdering);
        ASSERT_GT(list.num, 1);
        Move first = list.m[0];
        UnmoveInfo info;
        white ? board->MakeWhiteMove(first, info, false, false) : board->MakeBlackMove(first, info, false, false);
        const Score firstScore = WithSide(!white, [&]<Side S>() {
            return SearchTestPeer::Quiesce<S>(*probe, *board, 2, -RootWindow, RootWindow, false);
        });
        white ? board->UnmakeWhiteMove(first, info) : board->UnmakeBlackMove(first, info);

        for (int margin : {0, 1}) {
            SCOPED_TRACE(margin);
            auto player = FixedDepthPlayer(ui, 1);
            StateOf(*player).searchDepth = 1;
            // The opponent's bound sits at the first score, or one point short of it.
            const Score bound = AddScore(firstScore, white ? -margin : margin);
            if (white)
                SearchTestPeer::Search<Side::White>(*player, *board, 1, -RootWindow, bound, false);
            else
                SearchTestPeer::Search<Side::Black>(*player, *board, 1, bound, RootWindow, false);
            EXPECT_EQ(StateOf(*player).visitedPerPly[1] == 1, margin == 1);
        }
    }
}

TEST(NodeSearch, QuiescenceTriesQuietChecksOnlyOnItsFirstPly) {
    const std::string fen = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
    for (const std::string& position : {fen, FlipFen(fen)}) {
        SCOPED_TRACE(position);
        auto board = FenBoard(position);
        const bool white = board->whiteToMove;
        RecordingUI ui;
        auto player = FixedDepthPlayer(ui, 0);
        StateOf(*player).searchDepth = 0;
        auto quiesce = [&](int ply) {
            return WithSide(white, [&]<Side S>() {
                return SearchTestPeer::Quiesce<S>(*player, *board, ply, -RootWindow, RootWindow, false);
            });
        };
        // Ply 1 is the first beyond the horizon: the back-rank mate, checked
        // there, is found; the mated side is to move at ply 2.
        EXPECT_EQ(quiesce(1), white ? 29980 : -29980);
        // One ply further only captures count, and there are none.
        StateOf(*player).generatedMoves = 0;
        const Score quiet = quiesce(2);
        EXPECT_LT(white ? quiet : -quiet, 1000);
        EXPECT_EQ(StateOf(*player).generatedMoves, 0);
    }
}

TEST(NodeSearch, StandPatAboveTheBoundReturnsBeforeGenerating) {
    ChessBoard board;
    RecordingUI ui;
    auto player = FixedDepthPlayer(ui, 0);
    StateOf(*player).searchDepth = 0;
    // Lazy: material and king only.
    EXPECT_EQ(SearchTestPeer::Quiesce<Side::White>(*player, board, 1, -500, -400, false), -16);
    EXPECT_EQ(StateOf(*player).generatedMoves, 0);
    EXPECT_EQ(SearchTestPeer::Quiesce<Side::Black>(*player, board, 1, 400, 500, false), 16);
    EXPECT_EQ(StateOf(*player).generatedMoves, 0);
}

TEST(NodeSearch, ForcingMovesAreChecksCapturesPromotionsAndEnPassant) {
    // e5xd6 en passant, b7 promoting straight and by taking on a8, Rxa8 and
    // Rh8 giving check are in; castling and quiet moves are not.
    auto board = FenBoard("r3k3/1P6/8/3pP3/8/8/8/R3K2R w KQ d6 0 1");
    RecordingUI ui;
    auto player = FixedDepthPlayer(ui, 1);
    MoveList forcing, all;
    const OrderingScorer<Side::White> ordering(StateOf(*player), 0, false, StateOf(*player).hashMove);
    SearchTestPeer::GenForcingMoves<Side::White>(*player, *board, forcing, ordering);
    board->GenWhiteMoves(all);
    int expected = 0;
    for (int i = 0; i < all.num; ++i) {
        const Move m = all.m[i];
        const bool capture = !m.IsSpecial() && board->board[m.dest] != Empty;
        const bool special = m.IsSpecial() && m.dest != SpecialCastleKingside && m.dest != SpecialCastleQueenside;
        const bool isForcing = m.GivesCheck() || capture || special;
        EXPECT_EQ(MoveListContains(forcing, m), isForcing) << MoveText(m, true);
        expected += isForcing;
    }
    EXPECT_EQ(forcing.num, expected);
    // Both promotion kinds and the en passant capture are among them.
    for (const char* text : {"b7b8q", "b7b8n", "b7a8q", "e5d6", "a1a8", "h1h8"})
        EXPECT_TRUE(MoveListContains(forcing, FindMove(*board, text))) << text;
    for (const char* text : {"e1c1", "e1g1", "a1a2"})
        EXPECT_FALSE(MoveListContains(forcing, FindMove(*board, text))) << text;
}

}  // namespace
