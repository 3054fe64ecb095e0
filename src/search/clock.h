// The search's clock. It counts ticks since the program started. Every
// program (both engines, timed tool searches) switches the process to the
// millisecond clock once, before its first search: a tick is then a
// millisecond of a steady clock. Until then a tick is a hundredth of a second
// read from the calendar in whole seconds, so the clock advances 100 at a
// time; tests install a fake calendar to drive that clock step by step. There are no
// timers: the search reads the clock itself (PollClock) at a node interval
// that adapts to the machine's speed.
#pragma once

#include <cstdint>

#include "core/types.h"

// The units the front ends' clocks come in: the search takes milliseconds,
// and counts in hundredths where the learning tree and the game driver do.
constexpr std::int64_t MillisecondsPerSecond = 1000;
constexpr std::int64_t MillisecondsPerHundredth = MillisecondsPerSecond / HundredthsPerSecond;

// Ticks since the clock started.
std::int32_t ReadClockTicks();
// 1 on the calendar clock, 10 on the millisecond clock.
std::int32_t ClockTicksPerHundredth();
// Hundredths of a second since the clock started, on either clock.
std::int32_t ReadClock();
// Milliseconds as ticks of the clock in use, and back: the one place where
// the front ends' milliseconds meet the clock.
std::int64_t MillisecondsToTicks(std::int64_t milliseconds);
std::int32_t TicksToMilliseconds(std::int64_t ticks);
// The clock value so many ticks after start, held within the clock's range
// (the top of the range is never reached).
std::int32_t ClockAfter(std::int32_t start, std::int64_t ticks);

// Where the calendar seconds come from. Tests install a fake; installing a
// source (or nullptr for the real calendar) selects the calendar clock and
// restarts it at 0.
using CalendarSource = std::int64_t (*)();
void SetCalendarSource(CalendarSource source);

// Where the milliseconds come from; installing a source (nullptr for the
// process's steady clock) selects the millisecond clock and restarts it at 0.
using MillisecondSource = std::int64_t (*)();
void SetMillisecondSource(MillisecondSource source);
inline void UseMillisecondClock() { SetMillisecondSource(nullptr); }
