// tolvane-tool bench [DEPTH]: fixed-depth searches of a built-in set of
// positions, each by a fresh player on a cleared table. The total of visited
// nodes is a signature of the search: the same on every run and in every
// build, and it changes only when the search or the evaluation does.
#include <cstdio>

#include "tool_command.h"
#include "uci/uci_bench.h"

namespace {

// The same report as "tolvane-uci bench", which test frameworks run.
int RunBench(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "bench: one DEPTH at most\n");
        PrintToolUsage("bench", stderr);
        return 2;
    }
    return RunUciBench(argc == 2 ? argv[1] : nullptr, stdout, stderr);
}

RegisterToolCommand registration{
    "bench", "bench [DEPTH]", "fixed-depth searches of built-in positions; node total",
    "Searches 30 built-in positions to DEPTH (0 to 20, default 4), each by a fresh\n"
    "player on a cleared transposition table, book and learning off. One line per\n"
    "position, then 'Nodes searched: N', the search's signature: the same on every\n"
    "run and in every build. The time goes to standard error before that line, and\n"
    "'Nodes/second: S' after it, last of all, so that a test framework reading the\n"
    "merged output from the end finds the speed and then the count.\n"
    "Exit status: 0, 1 when a built-in position does not read, 2 for a bad DEPTH.\n",
    RunBench};

}  // namespace
