// tolvane-uci bench [DEPTH]: the search benchmark, as test frameworks run it
// on the engine they play: one line per built-in position, then
// "Nodes searched: N" on standard output and "Nodes/second: S" last, on
// standard error.
#pragma once

#include <cstdio>

// Answers the exit status: 0; 1 when a built-in position does not read; 2
// for a bad depth argument (argument is null when none was given).
int RunUciBench(const char* argument, std::FILE* out, std::FILE* err);
