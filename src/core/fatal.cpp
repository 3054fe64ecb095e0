/*
 * Writes the message to stderr and ends the process with status 1.
 */
#include "core/fatal.h"

#include <cstdio>
#include <cstdlib>

void FatalError(const char* message) {
    std::fprintf(stderr, "Fatal chess error: %s\n", message);
    std::exit(1);
}
