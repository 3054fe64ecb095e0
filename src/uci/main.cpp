// tolvane-uci: the engine for GUIs that speak UCI. It plays the same chess as
// the xboard engine, over the same board, search, book and learning tree, and
// keeps a real clock. "tolvane-uci bench [DEPTH]" runs the search benchmark
// instead, as test frameworks ask of the engine they play.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/version.h"
#include "search/clock.h"
#include "uci/uci_bench.h"
#include "uci/uci_session.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "bench") == 0) {
        if (argc > 3) {
            std::fprintf(stderr, "usage: tolvane-uci [bench [DEPTH]]\n");
            return 2;
        }
        return RunUciBench(argc == 3 ? argv[2] : nullptr, stdout, stderr);
    }
    // A GUI may interrupt its whole process group; the engine goes on.
    std::signal(SIGINT, SIG_IGN);
    // UCI clocks count milliseconds, and so does this program's.
    UseMillisecondClock();

    const std::string version(TrimmedVersion());
    std::printf("Tolvane %s (UCI version)\n", version.c_str());
    std::fflush(stdout);

    UciSession session(0, stdout);
    return session.Run();
}
