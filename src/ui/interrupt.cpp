#include "ui/interrupt.h"

#include <signal.h>

#include <cerrno>

namespace {

// Restarting reads, so that an interrupt never costs the line being read.
void Install(int signalNumber) {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void OnInterrupt(int signalNumber) {
    // Some systems reset a handler to the default once it has run.
    const int savedErrno = errno;
    Install(signalNumber);
    errno = savedErrno;
}

void InstallInterruptHandler() { Install(SIGINT); }
