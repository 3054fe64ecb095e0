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
                EXPECT_GE(time.target, 10);
                EXPECT_LE(time.target, time.hard);
                // The lag margin is never spent, save the shortest move any clock gets.
                if (remaining < 100) continue;
                EXPECT_LE(time.hard, remaining - 50);
                // Before the last move of a time control, most of the clock stays.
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
    EXPECT_EQ(FixedMoveTime(1).hard, 10);
    EXPECT_EQ(FixedMoveTime(1'000'000'000'000).hard, MaxMoveMilliseconds);
}

}  // namespace
