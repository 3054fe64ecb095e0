// How long to think about one move under the GUI's clock.
#pragma once

#include <cstdint>

// Between the GUI's reading of its clock and its receipt of our move: the
// pipes, the process being scheduled, the GUI's own work. Front ends may let
// the user set it.
constexpr std::int64_t DefaultMoveOverhead = 50;
constexpr std::int64_t MaxMoveOverhead = 10000;

// The clock of the side to move as a "go" command gives it, in milliseconds.
struct GoClock {
    std::int64_t remaining = 0;
    std::int64_t increment = 0;
    int movesToGo = 0;  // moves until the next time control; 0: the rest of the game
    std::int64_t overhead = DefaultMoveOverhead;  // kept back on every move, never spent
};

struct MoveTime {
    std::int32_t target = 0;  // ms: the search's own limit, which a failing iteration may pass
    std::int32_t hard = 0;    // ms: never passed, extension or not
    // So little time is left beyond the reserve that the move must come at
    // once: a one-ply search, with hard as its bound.
    bool atOnce = false;
};

// No single move thinks longer than a day, whatever the clock says.
constexpr std::int64_t MaxMoveMilliseconds = 86'400'000;

// A share of the remaining time, kept well inside it: a margin for the lag of
// the process and the GUI is never spent, and the hard limit leaves most of
// the clock for the moves after this one.
MoveTime PlanMoveTime(const GoClock& clock);

// "movetime": exactly that long, less half the overhead.
MoveTime FixedMoveTime(std::int64_t milliseconds, std::int64_t overhead = DefaultMoveOverhead);
