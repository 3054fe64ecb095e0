// The share of the clock a move may use.
#include <gtest/gtest.h>

#include "search/move_time.h"

namespace {

TEST(MoveTime, StaysWellInsideTheRemainingTimeOnEveryClock) {
    for (const std::int64_t remaining : {0, 30, 60, 100, 250, 1000, 5000, 10000, 60000, 600000, 10800000})
        for (const std::int64_t increment : {0, 100, 600, 2000})
            for (const int movesToGo : {0, 1, 2, 10, 40}) {
                SCOPED_TRACE(std::to_string(remaining) + " " + std::to_string(increment) + " " +
                             std::to_string(movesToGo));
                const MoveTime time = PlanMoveTime({remaining, increment, movesToGo});
                EXPECT_GE(time.target, 1);
                EXPECT_LE(time.target, time.hard);
                // A move that comes at once is a one-ply search; every other
                // one leaves the overhead unspent, and before the last move
                // of a time control most of the clock too.
                if (time.atOnce) continue;
                EXPECT_LE(time.hard, remaining - 50);
                if (movesToGo != 1) {
                    EXPECT_LE(time.hard, remaining / 3);
                }
            }
}

TEST(MoveTime, SpendsAShareOfTheClockAndMostOfTheIncrement) {
    const MoveTime blitz = PlanMoveTime({60000, 600, 0});
    EXPECT_GT(blitz.target, 60000 / 40 + 400);
    EXPECT_LT(blitz.target, 60000 / 20 + 600);
    EXPECT_EQ(blitz.hard, 3 * blitz.target);
    // The same clock with a time control in ten moves thinks longer per move.
    EXPECT_GT(PlanMoveTime({60000, 600, 10}).target, 2 * blitz.target);
    // Short of time, the increment alone pays for the move and the clock grows again.
    const MoveTime short_ = PlanMoveTime({300, 100, 0});
    EXPECT_LT(short_.hard, 100);
}

TEST(MoveTime, FixedTimeIsTheGivenTimeLessALittleLag) {
    const MoveTime time = FixedMoveTime(1000);
    EXPECT_EQ(time.target, time.hard);
    EXPECT_GE(time.hard, 950);
    EXPECT_LT(time.hard, 1000);
    EXPECT_EQ(FixedMoveTime(1).hard, 1);
    EXPECT_TRUE(FixedMoveTime(1).atOnce);
    EXPECT_EQ(FixedMoveTime(1000, 0).hard, 1000);
    EXPECT_EQ(FixedMoveTime(1'000'000'000'000).hard, MaxMoveMilliseconds);
}

// Move Overhead is kept back on every clock; with only milliseconds beyond
// it the move comes at once, and a clock of milliseconds is never overrun.
TEST(MoveTime, KeepsTheOverheadBackAndAnswersAtOnceWhenLittleIsLeft) {
    struct Case {
        std::int64_t remaining, increment;
        int movesToGo;
        std::int64_t overhead;
        bool atOnce;
    };
    const Case cases[] = {
        {1, 0, 0, 50, true},      {20, 0, 0, 50, true},     {20, 0, 0, 0, true},   {60, 0, 1, 50, false},
        {53, 0, 1, 50, true},     {100, 10, 0, 50, false},  {3000, 0, 0, 50, false},
        {1000, 0, 0, 1000, true}, {5000, 0, 0, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.remaining) + "+" + std::to_string(c.increment) + " movestogo " +
                     std::to_string(c.movesToGo) + " overhead " + std::to_string(c.overhead));
        const MoveTime time = PlanMoveTime({c.remaining, c.increment, c.movesToGo, c.overhead});
        EXPECT_EQ(time.atOnce, c.atOnce);
        if (!time.atOnce) {
            EXPECT_LE(time.hard + c.overhead, c.remaining);
        }
    }
    // More overhead, less thinking.
    EXPECT_LT(PlanMoveTime({10000, 100, 0, 500}).hard, PlanMoveTime({10000, 100, 0, 0}).hard);
}

}  // namespace
