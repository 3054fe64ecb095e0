// The move choice as a whole: iterations and their notices, the shortcuts,
// resignation, the prediction for the next move and repeatability.
#include <algorithm>

#include "core/board_traits.h"
#include "core/make_move.h"
#include "search_fixture.h"

namespace {

// Holds the result of one ChooseMove call: its return value and the two values it writes through
// its arguments. The -1 is no possible duration, so it stands out if no time was written.
struct SearchRun {
    Move move;
    bool played = false;
    std::int32_t timeSpent = -1;
};

// Searches the caller's own board and player. A second call on the same player therefore continues
// with the expected line and predicted hash that the first one left, while a new player starts
// without them.
SearchRun Choose(ComputerChessPlayer& player, ChessBoard& board) {
    SearchRun run;
    run.played = player.ChooseMove(board, run.move, run.timeSpent);
    return run;
}

TEST(Driver, DeepensToTheFixedDepthAndNotifiesAboveLevelOne) {
    ChessBoard board;
    RecordingUI ui;
    auto player = FixedDepthPlayer(ui, 3);
    const std::uint32_t hashBefore = board.hashCode;
    const SearchRun run = Choose(*player, board);

    ASSERT_TRUE(run.played);
    EXPECT_EQ(board.hashCode, hashBefore);
    EXPECT_EQ(board.currentPlyNumber, 0);
    // Iterations 0, 1, 2 and 3; the loop leaves searchDepth one past the last.
    EXPECT_EQ(StateOf(*player).lastCompletedDepth, 3);
    EXPECT_EQ(StateOf(*player).searchDepth, 4);
    EXPECT_FALSE(ui.rootNoticeLevels.empty());
    for (int level : ui.rootNoticeLevels) EXPECT_TRUE(level == 2 || level == 3) << level;
    for (int level : ui.bestNoticeLevels) EXPECT_TRUE(level == 2 || level == 3) << level;
    EXPECT_EQ(ui.rootNoticeLevels.front(), 2);
    EXPECT_EQ(ui.rootNoticeLevels.back(), 3);
    // Every level-2 and level-3 root move is announced once.
    EXPECT_EQ(int(ui.rootNoticeLevels.size()), 2 * 20);
    EXPECT_EQ(ui.bestPathNotices, int(ui.bestNoticeLevels.size()));

    EXPECT_EQ(ui.thinkingNotices, (std::vector<bool>{true, false}));
    EXPECT_EQ(ui.statisticsCalls, 1);
    EXPECT_EQ(ui.statsVisited, StateOf(*player).visitedNodes);
    EXPECT_EQ(ui.statsEvaluated, StateOf(*player).evaluations);
    EXPECT_EQ(ui.statsGenerated, StateOf(*player).generatedMoves);
    EXPECT_EQ(ui.statsTime % 1000, 0);  // the calendar clock: whole seconds
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.mateNotices.empty());
    EXPECT_GT(StateOf(*player).visitedNodes, 20);
    EXPECT_EQ(StateOf(*player).visitedPerPly[0], 4 * 20);
}

TEST(Driver, FixedDepthSearchesRepeatExactly) {
    const char* fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
    RecordingUI ui;
    auto board = FenBoard(fen);
    auto first = FixedDepthPlayer(ui, 2);
    const SearchRun a = Choose(*first, *board);
    auto second = FixedDepthPlayer(ui, 2);
    const SearchRun b = Choose(*second, *board);
    EXPECT_EQ(StateOf(*first).visitedNodes, StateOf(*second).visitedNodes);
    EXPECT_EQ(StateOf(*first).evaluations, StateOf(*second).evaluations);
    EXPECT_EQ(StateOf(*first).generatedMoves, StateOf(*second).generatedMoves);
    EXPECT_EQ(a.move.score, b.move.score);
}

// Two players in one process (a second engine, a tool, a helper thread) each
// search in a table of their own, sized when the player is made.
TEST(Driver, EachPlayerSearchesInItsOwnTable) {
    RecordingUI ui;
    auto board = FenBoard("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    auto first = FixedDepthPlayer(ui, 3);
    auto second = FixedDepthPlayer(ui, 3, TableEntriesForMegabytes(1));
    EXPECT_EQ(second->Table().size, TableEntriesForMegabytes(1));
    EXPECT_NE(&first->Table(), &second->Table());

    Choose(*first, *board);
    EXPECT_GT(first->Table().UsedPermille(), 0);
    EXPECT_EQ(second->Table().UsedPermille(), 0);
    // Nothing the first stored answers the second: its search is the whole search.
    Choose(*second, *board);
    EXPECT_EQ(StateOf(*second).visitedNodes, StateOf(*first).visitedNodes);
    EXPECT_EQ(StateOf(*second).evaluations, StateOf(*first).evaluations);
}

// Debug builds replay the game's moves at the root of every search (and at a
// sample of its nodes) and stop at a field that does not match them.
TEST(DriverDeathTest, DebugBuildsStopASearchOfAGameThatDisagreesWithItsMoves) {
#ifdef NDEBUG
    GTEST_SKIP() << "the board checks are compiled into Debug builds only";
#else
    ChessBoard board;
    for (const char* text : {"e2e4", "e7e5", "g1f3"}) {
        UnmoveInfo info;
        Move move = FindMove(board, text);
        WithSide(board.whiteToMove, [&]<Side S>() { board.MakeMove<S>(move, info, true, true); });
    }
    board.repetitionTable[board.hashCode % RepetitionTableSize] += 16;
    RecordingUI ui;
    auto player = FixedDepthPlayer(ui, 2);
    EXPECT_DEATH(Choose(*player, board), "Inconsistent game history: repetition table");
#endif
}

// What a search answers a front end: the move, the line it expects after it
// (whose second move is the ponder move), the depth completed, whether the
// move has a score, and how the search ended.
TEST(Driver, ResultTellsTheMoveTheLineAndHowTheSearchEnded) {
    struct Case {
        const char* name;
        const char* fen;
        SearchLimits limits;
        bool book;
        SearchEnd end;
        int depth;  // -1: any above 0
        bool scored;
    };
    const auto limits = [](int depth, std::int32_t nodes = 0) {
        SearchLimits l = DepthLimits(depth);
        l.nodes = nodes;
        return l;
    };
    const Case cases[] = {
        {"checkmated", "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", limits(3), false, SearchEnd::NoLegalMove, 0, true},
        {"one legal move", "k7/8/8/8/8/8/1r6/K7 w - - 0 1", limits(3), false, SearchEnd::OnlyMove, 0, true},
        {"from the book", InitialFen, limits(3), true, SearchEnd::BookMove, 0, true},
        {"to the depth", InitialFen, limits(3), false, SearchEnd::DepthReached, 3, true},
        {"a mate in one, seen at depth 0", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", limits(5), false, SearchEnd::MateFound, 0,
         true},
        {"the node limit, in the first iteration", InitialFen, limits(6, 10), false, SearchEnd::Stopped, 0, false},
        {"the node limit, later", InitialFen, limits(6, 3000), false, SearchEnd::Stopped, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = FenBoard(c.fen);
        RecordingUI ui;
        auto player = FixedDepthPlayer(ui, 1);
        SearchOptions options = player->Options();
        options.openingBook = c.book;
        player->Configure(options);
        const SearchResult result = player->Search(*board, c.limits);

        EXPECT_EQ(result.end, c.end);
        if (c.depth >= 0)
            EXPECT_EQ(result.depth, c.depth);
        else
            EXPECT_GT(result.depth, 0);
        EXPECT_EQ(result.scored, c.scored);
        EXPECT_EQ(result.Searched(), result.nodes > 0);
        EXPECT_EQ(result.nodes, StateOf(*player).visitedNodes);
        EXPECT_EQ(result.evaluations, StateOf(*player).evaluations);
        if (c.end == SearchEnd::NoLegalMove) {
            EXPECT_FALSE(result.move.IsReal());
            continue;
        }
        EXPECT_TRUE(MoveListContains(StateOf(*player).rootMoves, result.move));
        EXPECT_TRUE(SameMove(result.line.m[0], result.move));
        // The line is the one the player keeps to predict the next position.
        const BestPath& expected = StateOf(*player).expectedLine;
        if (expected.depth > 0) {
            ASSERT_EQ(result.line.depth, std::min(expected.depth, MaxPathMoves - 1));
            for (int i = 1; i <= result.line.depth; ++i) EXPECT_TRUE(SameMove(result.line.m[i], expected.m[i])) << i;
            EXPECT_TRUE(SameMove(result.ponder, result.line.m[1]));
        } else {
            EXPECT_EQ(result.line.depth, 0);
            EXPECT_EQ(result.ponder.source, 0);
        }
    }
}

TEST(Driver, SingleLegalMoveIsPlayedWithoutSearch) {
    // Only Kxb2: a2 and b1 are covered by the rook.
    auto board = FenBoard("k7/8/8/8/8/8/1r6/K7 w - - 0 1");
    RecordingUI ui;
    auto player = FixedDepthPlayer(ui, 5);
    SearchOptions options = player->Options();
    options.openingBook = true;  // not even asked
    player->Configure(options);
    const SearchRun run = Choose(*player, *board);
    ASSERT_TRUE(run.played);
    EXPECT_EQ(MoveText(run.move, true), "a1b2");
    EXPECT_EQ(ui.statsVisited, 0);
    EXPECT_EQ(ui.statsGenerated, 1);
    EXPECT_EQ(ui.statsEvaluated, 0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.mateNotices.empty());
    EXPECT_TRUE(ui.rootNoticeLevels.empty());
}

TEST(Driver, ResignationThresholds) {
    RecordingUI ui;
    auto player = FixedDepthPlayer(ui, 1);
    struct Case {
        bool whiteToMove;
        int score;
        bool resigns;
    };
    const Case cases[] = {
        {true, -1500, true},  {true, -1499, false}, {true, -29990, true}, {true, 1500, false},
        {false, 1500, true},  {false, 1499, false}, {false, 29990, true}, {false, -1500, false},
    };
    for (const Case& c : cases) EXPECT_EQ(player->WouldResign(c.whiteToMove, Score(c.score)), c.resigns) << c.score;
    NeverResign(*player);
    for (const Case& c : cases) EXPECT_FALSE(player->WouldResign(c.whiteToMove, Score(c.score)));
}

TEST(Driver, HopelessPositionResignsWithThreeLines) {
    const std::string fen = "k7/8/8/8/8/2qq4/8/6K1 w - - 0 1";
    for (const std::string& position : {fen, FlipFen(fen)}) {
        SCOPED_TRACE(position);
        auto board = FenBoard(position);
        RecordingUI ui;
        auto player = FixedDepthPlayer(ui, 2);
        EXPECT_FALSE(Choose(*player, *board).played);
        EXPECT_EQ(ui.messages, (std::vector<std::string>{"", "Tolvane resigns", "resign"}));

        RecordingUI stubbornUi;
        auto stubborn = FixedDepthPlayer(stubbornUi, 2);
        NeverResign(*stubborn);
        EXPECT_TRUE(Choose(*stubborn, *board).played);
        EXPECT_TRUE(stubbornUi.messages.empty());
    }
}

// Stops the search (as the clock would) when the given root move of the
// given level is about to be searched.
class StoppingUI : public RecordingUI {
public:
    void RootMoveNotice(ChessBoard& board, Move move, int level) override {
        RecordingUI::RootMoveNotice(board, move, level);
        if (level == stopLevel && ++seen == stopAtMove) StateOf(*player).searchAborted = true;
    }
    ComputerChessPlayer* player = nullptr;
    int stopLevel = 0, stopAtMove = 0, seen = 0;
};

TEST(Driver, StoppedIterationKeepsWhatTheLastOneFound) {
    for (const char* fen : {InitialFen, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"}) {
        for (int stopAt : {1, 4}) {
            SCOPED_TRACE(std::string(fen) + " stopped at root move " + std::to_string(stopAt));
            auto board = FenBoard(fen);
            const int worst = board->whiteToMove ? -Infinity : Infinity;

            // The same search to depth 2 shows what the stopped iteration starts from.
            RecordingUI plainUi;
            auto reference = FixedDepthPlayer(plainUi, 2);
            const SearchRun expected = Choose(*reference, *board);

            StoppingUI ui;
            auto player = FixedDepthPlayer(ui, 3);
            ui.player = player.get();
            ui.stopLevel = 3;
            ui.stopAtMove = stopAt;
            const SearchRun run = Choose(*player, *board);

            EXPECT_EQ(StateOf(*player).lastCompletedDepth, 2);
            int unfinished = 0;
            const MoveList& rootMoves = StateOf(*player).rootMoves;
            for (int i = 0; i < rootMoves.num; ++i) unfinished += rootMoves.m[i].score == worst;
            if (stopAt == 1) {
                // Nothing of the stopped iteration counts: depth 2's result
                // and scores stand, and no move is marked unfinished.
                EXPECT_EQ(run.move.score, expected.move.score);
                for (int level : ui.bestNoticeLevels) EXPECT_EQ(level, 2);
                EXPECT_EQ(unfinished, 0);
                for (int i = 0; i < StateOf(*player).rootMoves.num; ++i)
                    EXPECT_EQ(StateOf(*player).rootMoves.m[i].score, StateOf(*reference).rootMoves.m[i].score);
            } else {
                // The three moves searched to depth 3 decide; the fourth and
                // every later one sort last.
                EXPECT_EQ(unfinished, StateOf(*player).rootMoves.num - 3);
                const std::vector<Move>& tried = ui.rootNoticeMoves;
                const auto firstAtThree = tried.end() - 4;
                EXPECT_TRUE(std::any_of(firstAtThree, firstAtThree + 3, [&](Move m) { return SameMove(m, run.move); }));
                EXPECT_EQ(run.move.score, StateOf(*player).rootMoves.m[0].score);
                EXPECT_EQ(ui.bestNoticeLevels.back(), 3);
            }
        }
    }
}

// Plays the move on the board the way the game driver does.
void Play(ChessBoard& board, Move move) {
    // The undo data is dropped because these moves are never taken back.
    UnmoveInfo info;
    board_test::Make(board, move, info, true, true);
}

TEST(Driver, ExpectedReplyStartsTheNextSearchDeeper) {
    for (bool opponentFollows : {true, false}) {
        SCOPED_TRACE(opponentFollows);
        ChessBoard board;
        RecordingUI ui;
        auto player = FixedDepthPlayer(ui, 4);
        const SearchRun first = Choose(*player, board);
        ASSERT_EQ(StateOf(*player).lastCompletedDepth, 4);
        ASSERT_GE(StateOf(*player).expectedLine.depth, 2);
        ASSERT_NE(StateOf(*player).predictedHash, 0u);
        const Move planned = StateOf(*player).expectedLine.m[2];

        Play(board, first.move);
        Move reply = StateOf(*player).expectedLine.m[1];
        if (!opponentFollows) {
            MoveList replies;
            board.GenBlackMoves(replies);
            for (int i = 0; i < replies.num; ++i)
                if (!SameMove(replies.m[i], reply)) {
                    reply = replies.m[i];
                    break;
                }
        }
        Play(board, reply);
        EXPECT_EQ(board.hashCode == StateOf(*player).predictedHash, opponentFollows);

        ui.rootNoticeLevels.clear();
        ui.rootNoticeMoves.clear();
        Choose(*player, board);
        ASSERT_FALSE(ui.rootNoticeLevels.empty());
        if (opponentFollows) {
            // Depth 4 was searched two plies ago: start at 3, the planned move first.
            EXPECT_EQ(ui.rootNoticeLevels.front(), 3);
            EXPECT_TRUE(SameMove(ui.rootNoticeMoves.front(), planned));
        } else {
            EXPECT_EQ(ui.rootNoticeLevels.front(), 2);
        }
    }
}

}  // namespace
