#include "search/clock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "search/search_state.h"

namespace {

std::int64_t RealCalendarSeconds() { return std::int64_t(std::time(nullptr)); }
std::int64_t RealMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

CalendarSource calendarSource = RealCalendarSeconds;
MillisecondSource millisecondSource = nullptr;  // null: the calendar clock is in use
// Noted when the program starts, before any player exists, in the units of
// the clock in use.
std::int64_t programStart = RealCalendarSeconds();

// A reading less than this many ticks after the previous one means the
// interval is too short.
constexpr std::int32_t QuickReading = 5;
// A limit found this many ticks after the previous reading means it was too long.
constexpr std::int32_t LateReading = 10;
constexpr std::int32_t IntervalGrowth = 100;
// The current iteration may finish when it runs this much worse than the last one.
constexpr int ExtensionDrop = 30;
// A timed move takes at most this many times its limit, extension or not,
// unless its limits set a hard limit of their own.
constexpr std::int64_t HardLimitFactor = 3;

}  // namespace

std::int32_t ReadClockTicks() {
    if (millisecondSource) return std::int32_t(millisecondSource() - programStart);
    return std::int32_t((calendarSource() - programStart) * HundredthsPerSecond);
}

std::int32_t ClockTicksPerHundredth() { return millisecondSource ? std::int32_t(MillisecondsPerHundredth) : 1; }

std::int32_t ReadClock() { return ReadClockTicks() / ClockTicksPerHundredth(); }

void SetCalendarSource(CalendarSource source) {
    millisecondSource = nullptr;
    calendarSource = source ? source : RealCalendarSeconds;
    programStart = calendarSource();
}

void SetMillisecondSource(MillisecondSource source) {
    millisecondSource = source ? source : RealMilliseconds;
    programStart = millisecondSource();
}

std::int64_t MillisecondsToTicks(std::int64_t milliseconds) {
    return milliseconds * ClockTicksPerHundredth() / MillisecondsPerHundredth;
}

std::int32_t TicksToMilliseconds(std::int64_t ticks) {
    const std::int64_t milliseconds = ticks * MillisecondsPerHundredth / ClockTicksPerHundredth();
    return std::int32_t(std::clamp<std::int64_t>(milliseconds, INT32_MIN, INT32_MAX));
}

std::int32_t ClockAfter(std::int32_t start, std::int64_t ticks) {
    const std::int64_t at = std::int64_t(start) + ticks;
    return std::int32_t(std::clamp<std::int64_t>(at, INT32_MIN, INT32_MAX));
}

void SearchState::StartClock(std::int32_t now) {
    const std::int64_t perHundredth = ClockTicksPerHundredth();
    checkCounter = 0;
    lastCheckTime = now;
    stopTime = ClockAfter(now, timeLimitTicks > 0 ? timeLimitTicks : timeLimit * perHundredth);
    // Without a hard limit of its own, an extension may take the move to
    // three times its limit, no further.
    hardStopTime = ClockAfter(now, hardTimeTicks > 0 ? hardTimeTicks : timeLimit * HardLimitFactor * perHundredth);
}

bool SearchState::AnswerSignal() {
    SearchRequest request = SearchRequest::StartClock;
    if (signal->compare_exchange_strong(request, SearchRequest::None)) {
        if (clockOnHold) {
            clockOnHold = false;
            StartClock(ReadClockTicks());
        }
        return false;
    }
    if (request != SearchRequest::Stop && request != SearchRequest::Abandon) return false;
    searchAborted = true;
    return true;
}

bool SearchState::PollClock() {
    if (searchAborted) return true;
    // What a front end adds to the search is looked at on every node, so
    // that a stop takes effect at once; without it these are two tests.
    if (signal && signal->load(std::memory_order_relaxed) != SearchRequest::None && AnswerSignal()) return true;
    if (nodeLimit > 0 && visitedNodes >= nodeLimit) {
        searchAborted = true;
        return true;
    }
    if (!timedSearch && hardStopTime == NoStopTime) return false;
    if (++checkCounter < checkInterval) return false;
    checkCounter = 0;
    const std::int32_t now = ReadClockTicks();
    // The hard limit holds whatever the move's own limit says, also after an
    // extension has switched that off.
    if (now >= hardStopTime) {
        searchAborted = true;
        return true;
    }
    if (!timedSearch) return false;
    if (now < stopTime) {
        // On the millisecond clock readings a tick apart keep a short limit
        // to the millisecond; the calendar clock's ticks come 100 at a time.
        const std::int32_t quick = ClockTicksPerHundredth() > 1 ? 1 : QuickReading;
        if (now - lastCheckTime < quick) checkInterval += IntervalGrowth;
        lastCheckTime = now;
        return false;
    }
    if (options.timeExtension) {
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
