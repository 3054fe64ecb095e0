// tolvane-uci: the engine for GUIs that speak UCI. It plays the same chess as
// the xboard engine, over the same board, search, book and learning tree, and
// keeps a real clock.
#include <csignal>
#include <cstdio>
#include <string>

#include "core/version.h"
#include "search/clock.h"
#include "uci/uci_session.h"

int main() {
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
