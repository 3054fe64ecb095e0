#include "search/clock.h"

#include <ctime>

#include "search/computer_player.h"

namespace {

std::int64_t RealCalendarSeconds() { return std::int64_t(std::time(nullptr)); }

CalendarSource calendarSource = RealCalendarSeconds;
// Noted when the program starts, before any player exists.
std::int64_t programStart = RealCalendarSeconds();

// A reading less than this after the previous one means the interval is too short.
constexpr std::int32_t QuickReading = 5;
// A limit found this long after the previous reading means it was too long.
constexpr std::int32_t LateReading = 10;
constexpr std::int32_t IntervalGrowth = 100;
// The current iteration may finish when it runs this much worse than the last one.
constexpr int ExtensionDrop = 30;

}  // namespace

std::int32_t ReadClock() { return std::int32_t((calendarSource() - programStart) * 100); }

void SetCalendarSource(CalendarSource source) {
    calendarSource = source ? source : RealCalendarSeconds;
    programStart = calendarSource();
}

bool ComputerChessPlayer::PollClock() {
    if (searchAborted) return true;
    if (!timedSearch) return false;
    if (++checkCounter < checkInterval) return false;
    checkCounter = 0;
    const std::int32_t now = ReadClock();
    if (now < stopTime) {
        if (now - lastCheckTime < QuickReading) checkInterval += IntervalGrowth;
        lastCheckTime = now;
        return false;
    }
    if (allowTimeExtension) {
        // How much worse, for the searching side, this iteration's best so far
        // is than the last iteration's result.
        const int drop = searchingForWhite ? prevIterationScore - iterationScore
                                           : iterationScore - prevIterationScore;
        if (drop > ExtensionDrop) {
            savedTimeLimit = timeLimit;
            maxSearchDepth = searchDepth;  // this iteration becomes the last
            timedSearch = false;
            searchAborted = false;
            return false;
        }
    }
    if (now - lastCheckTime > LateReading) checkInterval /= 2;
    searchAborted = true;
    return true;
}
