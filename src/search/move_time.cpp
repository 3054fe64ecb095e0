#include "search/move_time.h"

#include <algorithm>

namespace {

// Between the GUI's reading of its clock and its receipt of our move: the
// pipes, the process being scheduled, the GUI's own work.
constexpr std::int64_t LagMargin = 50;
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
// The shortest limit the clock resolves; a move always gets this much.
constexpr std::int64_t Shortest = 10;

std::int32_t Bounded(std::int64_t milliseconds) {
    return std::int32_t(std::clamp(milliseconds, Shortest, MaxMoveMilliseconds));
}

}  // namespace

MoveTime PlanMoveTime(const GoClock& clock) {
    const std::int64_t remaining = std::max<std::int64_t>(clock.remaining, 0);
    const std::int64_t increment = std::max<std::int64_t>(clock.increment, 0);
    const std::int64_t usable = std::max<std::int64_t>(remaining - LagMargin - remaining / ReserveShare, 0);
    const int moves = clock.movesToGo > 0 ? std::min(clock.movesToGo, HorizonMoves) : HorizonMoves;

    const std::int64_t target = usable / moves + increment * IncrementPercent / 100;
    const std::int64_t cap = moves == 1 ? usable * LastMovePercent / 100 : usable / HardShare;
    const std::int64_t hard = std::min(target * HardTargets, cap);
    MoveTime time;
    time.hard = Bounded(hard);
    time.target = Bounded(std::min(target, hard));
    return time;
}

MoveTime FixedMoveTime(std::int64_t milliseconds) {
    MoveTime time;
    time.target = time.hard = Bounded(milliseconds - LagMargin / 2);
    return time;
}
