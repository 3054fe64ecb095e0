// The engine's clock: hundredths of a second since the program started, read
// from the calendar in whole seconds, so it advances in steps of 100. There
// are no timers; the search reads the clock itself (PollClock) at a node
// interval that adapts to the machine's speed.
#pragma once

#include <cstdint>

std::int32_t ReadClock();

// Where the calendar seconds come from. Tests install a fake; installing a
// source (or nullptr for the real calendar) restarts the clock at 0.
using CalendarSource = std::int64_t (*)();
void SetCalendarSource(CalendarSource source);
