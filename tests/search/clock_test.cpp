// The clock and its node-entry test, driven by a fake calendar.
#include <algorithm>

#include "search/clock.h"
#include "search/transposition.h"
#include "search_fixture.h"

namespace {

std::int64_t fakeSeconds = 0;
int fakeReadings = 0;
std::int64_t FakeCalendar() {
    ++fakeReadings;
    return fakeSeconds;
}

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeSeconds = 1000;
        SetCalendarSource(FakeCalendar);  // the clock reads 0 now
        fakeReadings = 0;
    }
    void TearDown() override { SetCalendarSource(nullptr); }

    // One move from the initial position by a depth-4 player held to limit
    // hundredths, without the extension.
    struct TimedMove {
        std::unique_ptr<ComputerChessPlayer> player;
        Move move{};
        std::int32_t timeSpent = 0;
        bool chosen = false;
    };
    TimedMove PlayTimedMove(std::int32_t limit) {
        TimedMove t{FixedDepthPlayer(ui, 4)};
        t.player->SetLimits(ThinkLimits(limit));
        WithoutExtension(*t.player);
        ChessBoard board;
        t.chosen = t.player->ChooseMove(board, t.move, t.timeSpent);
        return t;
    }

    // A timed player whose move started at clock value start.
    std::unique_ptr<ComputerChessPlayer> TimedPlayer(std::int32_t start, std::int32_t limit) {
        auto player = FixedDepthPlayer(ui, 3);
        StateOf(*player).SetTimeLimit(limit);
        StateOf(*player).checkCounter = 0;
        StateOf(*player).lastCheckTime = start;
        StateOf(*player).stopTime = start + limit;
        StateOf(*player).searchAborted = false;
        return player;
    }
    static void WithoutExtension(ComputerChessPlayer& player) {
        SearchOptions options = player.Options();
        options.timeExtension = false;
        player.Configure(options);
    }
    void SetClock(std::int32_t hundredths) { fakeSeconds = 1000 + hundredths / 100; }
    // The next node reads the clock, whatever the interval has grown to.
    static bool PollWithReading(ComputerChessPlayer& player) {
        StateOf(player).checkCounter = StateOf(player).checkInterval - 1;
        return StateOf(player).PollClock();
    }

    RecordingUI ui;
};

TEST_F(ClockTest, ReadsWholeSecondsSinceTheStartInHundredths) {
    EXPECT_EQ(ReadClock(), 0);
    SetClock(1200);
    EXPECT_EQ(ReadClock(), 1200);
}

TEST_F(ClockTest, StopsAtTheFirstReadingAtOrPastTheLimit) {
    auto player = TimedPlayer(1200, 500);
    for (std::int32_t now : {1200, 1300, 1600}) {
        SetClock(now);
        EXPECT_FALSE(PollWithReading(*player)) << now;
    }
    SetClock(1700);
    EXPECT_TRUE(PollWithReading(*player));
    EXPECT_TRUE(StateOf(*player).searchAborted);
    // Once stopped, every node stops without reading the clock.
    const int readings = fakeReadings;
    EXPECT_TRUE(StateOf(*player).PollClock());
    EXPECT_EQ(fakeReadings, readings);
}

TEST_F(ClockTest, IntervalGrowsWhileReadingsComeQuicklyAndHalvesWhenALimitIsLate) {
    auto player = TimedPlayer(1200, 500);
    SetClock(1200);
    EXPECT_EQ(StateOf(*player).checkInterval, 1);
    EXPECT_FALSE(StateOf(*player).PollClock());  // the same second as the start
    EXPECT_EQ(StateOf(*player).checkInterval, 101);
    // The clock is read only every checkInterval nodes.
    fakeReadings = 0;
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(StateOf(*player).PollClock());
    EXPECT_EQ(fakeReadings, 0);
    SetClock(1300);
    EXPECT_FALSE(StateOf(*player).PollClock());  // a second later: no growth
    EXPECT_EQ(fakeReadings, 1);
    EXPECT_EQ(StateOf(*player).checkInterval, 101);
    EXPECT_EQ(StateOf(*player).lastCheckTime, 1300);

    SetClock(1700);
    EXPECT_TRUE(PollWithReading(*player));  // the limit, found four seconds after the last reading
    EXPECT_EQ(StateOf(*player).checkInterval, 50);
}

TEST_F(ClockTest, TimeExtensionWhenTheIterationRunsMoreThanThirtyWorse) {
    struct Case {
        bool white;
        int previous, current;
        bool allow;
        bool extends;
    };
    const Case cases[] = {
        {true, 100, 70, true, false}, {true, 100, 69, true, true},   {true, 100, 69, false, false},
        {false, -100, -70, true, false}, {false, -100, -69, true, true}, {true, 100, 150, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        auto player = TimedPlayer(1200, 500);
        StateOf(*player).options.timeExtension = c.allow;
        StateOf(*player).searchingForWhite = c.white;
        StateOf(*player).prevIterationScore = Score(c.previous);
        StateOf(*player).iterationScore = Score(c.current);
        StateOf(*player).searchDepth = 6;
        SetClock(1700);
        EXPECT_EQ(PollWithReading(*player), !c.extends);
        EXPECT_EQ(StateOf(*player).searchAborted, !c.extends);
        if (c.extends) {
            EXPECT_EQ(StateOf(*player).savedTimeLimit, 500);
            EXPECT_EQ(StateOf(*player).maxSearchDepth, 6);
            EXPECT_FALSE(StateOf(*player).timedSearch);
            // The iteration now finishes without the clock.
            EXPECT_FALSE(StateOf(*player).PollClock());
        }
    }
}

TEST_F(ClockTest, FixedDepthNeverStops) {
    auto player = FixedDepthPlayer(ui, 4);
    StateOf(*player).stopTime = 0;
    SetClock(99900);
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(StateOf(*player).PollClock());
    EXPECT_EQ(fakeReadings, 0);
}

TEST_F(ClockTest, ShortLimitWarnsAndStillApplies) {
    auto player = FixedDepthPlayer(ui, 4);
    SearchLimits limits = ThinkLimits(5);
    limits.depth = 1;  // the calendar clock would never reach the limit
    ChessBoard board;
    player->Search(board, limits);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Invalid search time for ComputerChessPlayer"});
    EXPECT_EQ(StateOf(*player).timeLimit, 5);
    EXPECT_TRUE(StateOf(*player).timedSearch);
    EXPECT_EQ(StateOf(*player).lastCompletedDepth, 1);
}

// Each reading of the clock is a second after the previous one, so a timed
// search runs a fixed number of readings and then stops itself.
std::int64_t TickingCalendar() {
    ++fakeReadings;
    return ++fakeSeconds;
}

TEST_F(ClockTest, TimedMoveStopsItselfAndReportsWholeSeconds) {
    SetCalendarSource(TickingCalendar);
    const TimedMove t = PlayTimedMove(500);
    ASSERT_TRUE(t.chosen);
    EXPECT_TRUE(StateOf(*t.player).searchAborted);
    EXPECT_TRUE(MoveListContains(StateOf(*t.player).rootMoves, t.move));
    EXPECT_EQ(t.timeSpent % 100, 0);
    EXPECT_GE(t.timeSpent, 500);
    EXPECT_LT(StateOf(*t.player).lastCompletedDepth, 99);
}

// The time is up after a fixed number of readings, all in the same second
// until then, so the interval grows and the stop falls deep in an iteration.
int readingsInTime = 0;
std::int64_t RunningOutCalendar() { return ++fakeReadings > readingsInTime ? fakeSeconds + 10 : fakeSeconds; }

TEST_F(ClockTest, StoppedSearchStoresNoResultOfTheNodesItCutShort) {
    // A node cut short answers the worst score for its side, which its parent
    // takes for a win; such a score must not reach the table, where the next
    // search would read it.
    for (const char* fen : {InitialFen, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"}) {
        SCOPED_TRACE(fen);
        SetCalendarSource(RunningOutCalendar);
        fakeReadings = 0;
        readingsInTime = 12;
        auto board = FenBoard(fen);
        auto player = FixedDepthPlayer(ui, 4);
        player->SetLimits(ThinkLimits(500));
        WithoutExtension(*player);
        Move move;
        std::int32_t timeSpent = 0;
        ASSERT_TRUE(player->ChooseMove(*board, move, timeSpent));
        ASSERT_TRUE(StateOf(*player).searchAborted);
        ASSERT_GE(StateOf(*player).lastCompletedDepth, 2);  // stopped inside a full-width iteration

        const TranspositionTable& table = player->Table();
        int stored = 0, clockScores = 0;
        for (std::uint32_t i = 0; i < table.size; ++i) {
            for (const TableEntry& entry : {table.EntryAt<Side::White>(i), table.EntryAt<Side::Black>(i)}) {
                if (entry.hash == 0) continue;
                ++stored;
                clockScores += entry.bestMove.score >= Infinity || entry.bestMove.score <= -Infinity;
            }
        }
        EXPECT_GT(stored, 0);
        EXPECT_EQ(clockScores, 0);
    }
}

// When the limit passes while the iteration in progress runs worse than the
// last one, the iteration finishes without the clock; the next move is timed
// with the same limit again.
class SlippingUI : public RecordingUI {
public:
    void RootMoveNotice(ChessBoard& board, Move move, int level) override {
        RecordingUI::RootMoveNotice(board, move, level);
        if (level != 3 || done) return;
        done = true;
        StateOf(*player).prevIterationScore = 1000;  // the last iteration looked much better
        StateOf(*player).checkInterval = 1;
        fakeSeconds += 10;  // and the time is up
    }
    ComputerChessPlayer* player = nullptr;
    bool done = false;
};

TEST_F(ClockTest, ExtendedIterationFinishesAndTheLimitIsRestored) {
    SlippingUI slipping;
    auto player = FixedDepthPlayer(slipping, 4);
    slipping.player = player.get();
    player->SetLimits(ThinkLimits(500));
    ChessBoard board;
    Move move;
    std::int32_t timeSpent = 0;
    ASSERT_TRUE(player->ChooseMove(board, move, timeSpent));
    EXPECT_EQ(StateOf(*player).lastCompletedDepth, 3);  // finished, and the last
    EXPECT_EQ(slipping.rootNoticeLevels.back(), 3);
    EXPECT_EQ(std::count(slipping.rootNoticeLevels.begin(), slipping.rootNoticeLevels.end(), 3), 20);
    EXPECT_TRUE(StateOf(*player).timedSearch);
    EXPECT_EQ(StateOf(*player).timeLimit, 500);
    EXPECT_EQ(StateOf(*player).maxSearchDepth, 99);
    EXPECT_EQ(StateOf(*player).savedTimeLimit, 0);
    EXPECT_EQ(timeSpent, 1000);
}

// ---- the millisecond clock and the limits a front end adds ----

std::int64_t fakeMilliseconds = 0;
std::int64_t FakeMilliseconds() {
    ++fakeReadings;
    return fakeMilliseconds;
}
// Every reading is 7 ms after the previous one.
std::int64_t RunningMilliseconds() {
    ++fakeReadings;
    return fakeMilliseconds += 7;
}

TEST_F(ClockTest, MillisecondClockCountsTicksOfOneMillisecond) {
    fakeMilliseconds = 50000;
    SetMillisecondSource(FakeMilliseconds);
    EXPECT_EQ(ClockTicksPerHundredth(), 10);
    fakeMilliseconds += 1234;
    EXPECT_EQ(ReadClockTicks(), 1234);
    EXPECT_EQ(ReadClock(), 123);
    SetCalendarSource(FakeCalendar);  // back to whole seconds
    EXPECT_EQ(ClockTicksPerHundredth(), 1);
    EXPECT_EQ(ReadClockTicks(), 0);
}

TEST_F(ClockTest, MillisecondTimedMoveStopsWithinAFewTicksOfItsLimit) {
    fakeMilliseconds = 0;
    SetMillisecondSource(RunningMilliseconds);
    const TimedMove t = PlayTimedMove(30);  // 300 ms
    ASSERT_TRUE(t.chosen);
    EXPECT_TRUE(StateOf(*t.player).searchAborted);
    EXPECT_TRUE(MoveListContains(StateOf(*t.player).rootMoves, t.move));
    // Reported in hundredths: no longer whole seconds.
    EXPECT_GE(t.timeSpent, 30);
    EXPECT_LE(t.timeSpent, 32);
}

TEST_F(ClockTest, HardLimitEndsAnExtendedIteration) {
    fakeMilliseconds = 0;
    SetMillisecondSource(FakeMilliseconds);
    auto player = TimedPlayer(0, 500);
    StateOf(*player).hardTimeTicks = 8000;
    StateOf(*player).StartClock(0);
    StateOf(*player).searchingForWhite = true;
    StateOf(*player).prevIterationScore = 100;
    StateOf(*player).iterationScore = 0;
    fakeMilliseconds = 5000;
    EXPECT_FALSE(PollWithReading(*player));  // extended
    EXPECT_FALSE(StateOf(*player).timedSearch);
    fakeMilliseconds = 7999;
    EXPECT_FALSE(PollWithReading(*player));
    fakeMilliseconds = 8000;
    EXPECT_TRUE(PollWithReading(*player));
    EXPECT_TRUE(StateOf(*player).searchAborted);
}

// The one place where a search's limits become what the clock and the
// iterations read: the think time, the planned share of a clock, an exact
// move time, the depth and the mate, on the millisecond clock.
TEST_F(ClockTest, LimitsBecomeTheSearchsPlan) {
    fakeMilliseconds = 0;
    SetMillisecondSource(FakeMilliseconds);
    struct Case {
        const char* name;
        SearchLimits limits;
        bool timed;
        std::int32_t hundredths, targetTicks, hardTicks;
        int depth;
        bool held;
    };
    const auto with = [](auto&& set) {
        SearchLimits limits;
        set(limits);
        return limits;
    };
    const Case cases[] = {
        {"nothing: as deep as a search goes", {}, false, 0, 0, 0, 99, false},
        {"think time", ThinkLimits(500), true, 500, 0, 0, 99, false},
        {"move time, less half the overhead", with([](SearchLimits& l) { l.moveTime = 1000; }), true, 97, 975, 975,
         99, false},
        {"clock: a thirtieth of the usable time, three times that at most",
         with([](SearchLimits& l) { l.clock = 60000; }), true, 193, 1935, 5805, 99, false},
        {"clock and depth", with([](SearchLimits& l) { l.clock = 60000, l.depth = 7; }), true, 193, 1935, 5805, 7,
         false},
        {"pondering: the clock waits", with([](SearchLimits& l) { l.clock = 60000, l.ponder = true; }), true, 193,
         1935, 5805, 99, true},
        {"infinite: no clock", with([](SearchLimits& l) { l.clock = 60000, l.infinite = true; }), false, 0, 0, 0, 99,
         false},
        {"too short: one ply within what is left", with([](SearchLimits& l) { l.moveTime = 1; }), false, 0, 0, 1, 1,
         false},
        {"too short, timed all the same", with([](SearchLimits& l) { l.moveTime = 1, l.onePlyWhenShort = false; }),
         true, 10, 1, 1, 99, false},
        {"too short while pondering: timed", with([](SearchLimits& l) { l.clock = 0, l.ponder = true; }), true, 10, 1,
         1, 99, true},
        {"mate in 2: three plies", with([](SearchLimits& l) { l.depth = 5, l.mate = 2; }), false, 0, 0, 0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = FixedDepthPlayer(ui, 4);
        SearchTestPeer::ApplyLimits(*player, c.limits);
        EXPECT_EQ(StateOf(*player).timedSearch, c.timed);
        if (c.timed) {
            EXPECT_EQ(StateOf(*player).timeLimit, c.hundredths);
            EXPECT_EQ(StateOf(*player).timeLimitTicks, c.targetTicks);
        }
        EXPECT_EQ(StateOf(*player).hardTimeTicks, c.hardTicks);
        EXPECT_EQ(StateOf(*player).maxSearchDepth, c.depth);
        EXPECT_EQ(StateOf(*player).clockOnHold, c.held);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ClockTest, StopRequestEndsEvenAFixedDepthSearchAtTheNextNode) {
    SearchSignal signal{SearchRequest::None};
    auto player = FixedDepthPlayer(ui, 4);
    StateOf(*player).signal = &signal;
    for (int i = 0; i < 100; ++i) ASSERT_FALSE(StateOf(*player).PollClock());
    signal = SearchRequest::Stop;
    EXPECT_TRUE(StateOf(*player).PollClock());
    EXPECT_TRUE(StateOf(*player).searchAborted);
    EXPECT_EQ(fakeReadings, 0);  // a stop reads no clock
}

TEST_F(ClockTest, HeldClockStartsAtTheRequest) {
    fakeMilliseconds = 0;
    SetMillisecondSource(FakeMilliseconds);
    SearchSignal signal{SearchRequest::None};
    auto player = FixedDepthPlayer(ui, 4);
    StateOf(*player).SetTimeLimit(100);  // one second once the clock runs
    StateOf(*player).signal = &signal;
    StateOf(*player).clockOnHold = true;
    StateOf(*player).stopTime = StateOf(*player).hardStopTime = NoStopTime;
    fakeMilliseconds = 60000;  // thinking on the opponent's time for a minute
    EXPECT_FALSE(PollWithReading(*player));
    signal = SearchRequest::StartClock;
    EXPECT_FALSE(StateOf(*player).PollClock());
    EXPECT_EQ(signal.load(), SearchRequest::None);
    EXPECT_FALSE(StateOf(*player).clockOnHold);
    EXPECT_EQ(StateOf(*player).stopTime, 61000);
    fakeMilliseconds = 60999;
    EXPECT_FALSE(PollWithReading(*player));
    fakeMilliseconds = 61000;
    EXPECT_TRUE(PollWithReading(*player));
}

TEST_F(ClockTest, NodeLimitStopsTheSearchOnceReached) {
    auto player = FixedDepthPlayer(ui, 6);
    SearchLimits limits = DepthLimits(6);
    limits.nodes = 5000;
    player->SetLimits(limits);
    ChessBoard board;
    Move move;
    std::int32_t timeSpent = 0;
    ASSERT_TRUE(player->ChooseMove(board, move, timeSpent));
    EXPECT_TRUE(StateOf(*player).searchAborted);
    EXPECT_GE(StateOf(*player).visitedNodes, 5000);
    EXPECT_LT(StateOf(*player).visitedNodes, 5100);
    EXPECT_TRUE(MoveListContains(StateOf(*player).rootMoves, move));
}

TEST_F(ClockTest, ExtensionEndsAtThreeTimesTheLimitUnlessTheFrontEndSetsAHardLimit) {
    struct Case {
        std::int32_t hard;  // the limits' own hard limit; 0 none
        std::int32_t lastInTime;
    };
    const Case cases[] = {{0, 2600}, {800, 1900}, {2000, 3100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hard);
        auto player = TimedPlayer(1200, 500);
        StateOf(*player).hardTimeTicks = c.hard;  // the calendar clock ticks in hundredths
        StateOf(*player).StartClock(1200);
        StateOf(*player).searchingForWhite = true;
        StateOf(*player).prevIterationScore = 100;
        StateOf(*player).iterationScore = 0;
        SetClock(1700);
        EXPECT_FALSE(PollWithReading(*player));  // extended
        SetClock(c.lastInTime);
        EXPECT_FALSE(PollWithReading(*player));
        SetClock(c.lastInTime + 100);
        EXPECT_TRUE(PollWithReading(*player));
        EXPECT_TRUE(StateOf(*player).searchAborted);
    }
}

// The clock jumps when given root moves of level 3 are about to be searched:
// first past the limit while that iteration runs much worse than level 2,
// then on by a further jump.
class SlippingFurtherUI : public RecordingUI {
public:
    void RootMoveNotice(ChessBoard& board, Move move, int level) override {
        RecordingUI::RootMoveNotice(board, move, level);
        if (level != 3) return;
        ++seen;
        if (seen == 1) {
            StateOf(*player).prevIterationScore = StateOf(*player).searchingForWhite ? 1000 : -1000;
            Jump(firstJump);
        } else if (seen == secondAt) {
            Jump(secondJump);
        }
    }
    // A hard stop of the clock's own, as a plan from a clock sets it.
    void ThinkingNotice(bool thinking, const SearchProgress& progress) override {
        RecordingUI::ThinkingNotice(thinking, progress);
        if (thinking && hardStop > 0) StateOf(*player).hardStopTime = hardStop;
    }
    void Jump(int seconds) {
        StateOf(*player).checkInterval = 1;  // the next node reads the clock
        fakeSeconds += seconds;
    }
    ComputerChessPlayer* player = nullptr;
    int seen = 0, secondAt = 5, firstJump = 6, secondJump = 10;
    std::int32_t hardStop = 0;  // clock ticks from the start; 0: three times the limit
};

TEST_F(ClockTest, ExtendedIterationStopsAtThreeTimesTheLimitWithTheBestMoveSoFar) {
    for (const char* fen : {InitialFen, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"}) {
        SCOPED_TRACE(fen);
        SetCalendarSource(FakeCalendar);
        auto board = FenBoard(fen);
        SlippingFurtherUI slipping;
        auto player = FixedDepthPlayer(slipping, 4);
        slipping.player = player.get();
        player->SetLimits(ThinkLimits(500));
        Move move;
        std::int32_t timeSpent = 0;
        ASSERT_TRUE(player->ChooseMove(*board, move, timeSpent));
        EXPECT_EQ(timeSpent, 1600);
        EXPECT_TRUE(StateOf(*player).searchAborted);
        EXPECT_EQ(StateOf(*player).lastCompletedDepth, 2);
        // Four root moves of level 3 were searched; the move is the best of them.
        const std::vector<Move>& tried = slipping.rootNoticeMoves;
        ASSERT_GE(tried.size(), 5u);
        EXPECT_EQ(slipping.rootNoticeLevels.back(), 3);
        EXPECT_TRUE(std::any_of(tried.end() - 5, tried.end() - 1, [&](Move m) { return SameMove(m, move); }));
        EXPECT_EQ(move.score, StateOf(*player).rootMoves.m[0].score);
        // The next move is timed with the same limit again.
        EXPECT_TRUE(StateOf(*player).timedSearch);
        EXPECT_EQ(StateOf(*player).timeLimit, 500);
        EXPECT_EQ(StateOf(*player).maxSearchDepth, 99);
        EXPECT_EQ(StateOf(*player).savedTimeLimit, 0);
    }
}

TEST_F(ClockTest, HardLimitBoundsTheExtensionAndTheMove) {
    struct Case {
        std::int32_t hard;
        int firstJump;
        std::int32_t spent;
        std::size_t levelThreeMoves;  // root moves of level 3 begun
    };
    // 1200: the extension runs until the second jump, past the hard stop.
    // 800: the first jump is past the hard stop already, so the iteration
    // stops there without an extension. 300: the hard limit comes before the
    // time limit and stops the move by itself.
    const Case cases[] = {{1200, 6, 1600, 5}, {800, 10, 1000, 1}, {300, 3, 300, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hard);
        SetCalendarSource(FakeCalendar);
        ChessBoard board;
        SlippingFurtherUI slipping;
        slipping.firstJump = c.firstJump;
        auto player = FixedDepthPlayer(slipping, 4);
        slipping.player = player.get();
        slipping.hardStop = c.hard;
        player->SetLimits(ThinkLimits(500));
        Move move;
        std::int32_t timeSpent = 0;
        ASSERT_TRUE(player->ChooseMove(board, move, timeSpent));
        EXPECT_EQ(timeSpent, c.spent);
        EXPECT_TRUE(StateOf(*player).searchAborted);
        EXPECT_EQ(StateOf(*player).lastCompletedDepth, 2);
        EXPECT_EQ(std::size_t(std::count(slipping.rootNoticeLevels.begin(), slipping.rootNoticeLevels.end(), 3)),
                  c.levelThreeMoves);
        EXPECT_TRUE(MoveListContains(StateOf(*player).rootMoves, move));
    }
}

}  // namespace
