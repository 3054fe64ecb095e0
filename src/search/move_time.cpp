#include "search/move_time.h"

#include <algorithm>

namespace {

// A further share of the clock kept back, for lag that grows with a long game.
constexpr std::int64_t ReserveShare = 32;
// With no time control ahead, the moves the remaining time must still last for.
constexpr int HorizonMoves = 30;
// The increment arrives after the move; this much of it is counted on.
constexpr std::int64_t IncrementPercent = 75;
// The hard limit: this many targets, and no more than this share of the usable time.
constexpr std::int64_t HardTargets = 3;
constexpr std::int64_t HardShare = 3;
// Before a time control only the usable time bounds the last move.
constexpr std::int64_t LastMovePercent = 75;
// The shortest limit the millisecond clock resolves.
constexpr std::int64_t Shortest = 1;
// Below this hard limit a timed search would not finish its first
// iterations: the move comes from a one-ply search at once.
constexpr std::int64_t ShortestSearch = 3;

std::int32_t Bounded(std::int64_t milliseconds) {
    return std::int32_t(std::clamp(milliseconds, Shortest, MaxMoveMilliseconds));
}

}  // namespace

MoveTime PlanMoveTime(const GoClock& clock) {
    const std::int64_t remaining = std::max<std::int64_t>(clock.remaining, 0);
    const std::int64_t increment = std::max<std::int64_t>(clock.increment, 0);
    const std::int64_t overhead = std::clamp<std::int64_t>(clock.overhead, 0, MaxMoveOverhead);
    const std::int64_t usable = std::max<std::int64_t>(remaining - overhead - remaining / ReserveShare, 0);
    const int moves = clock.movesToGo > 0 ? std::min(clock.movesToGo, HorizonMoves) : HorizonMoves;

    const std::int64_t target = usable / moves + increment * IncrementPercent / 100;
    const std::int64_t cap = moves == 1 ? usable * LastMovePercent / 100 : usable / HardShare;
    const std::int64_t hard = std::min(target * HardTargets, cap);
    MoveTime time;
    time.hard = Bounded(hard);
    time.target = Bounded(std::min(target, hard));
    time.atOnce = hard < ShortestSearch;
    return time;
}

MoveTime FixedMoveTime(std::int64_t milliseconds, std::int64_t overhead) {
    MoveTime time;
    time.target = time.hard = Bounded(milliseconds - std::clamp<std::int64_t>(overhead, 0, MaxMoveOverhead) / 2);
    time.atOnce = time.hard < ShortestSearch;
    return time;
}
