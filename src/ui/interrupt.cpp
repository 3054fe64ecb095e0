#include "ui/interrupt.h"

#include <csignal>

void OnInterrupt(int signalNumber) {
    // Some systems reset a handler to the default once it has run.
    std::signal(signalNumber, OnInterrupt);
}

void InstallInterruptHandler() { std::signal(SIGINT, OnInterrupt); }
