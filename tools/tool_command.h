// Subcommands of tolvane-tool. Each one lives in its own tools/<name>_command.cpp
// and registers itself with a static object, so adding a command touches no
// other file:
//
//     namespace {
//     int RunExample(int argc, char** argv) { ... return 0; }
//     RegisterToolCommand registration{"example", "example ARG", "what it does",
//                                      "What ARG means, what it prints.", RunExample};
//     }
//
// run receives the arguments after "tolvane-tool", so argv[0] is the command's
// own name. It returns the process exit status: 0 on success, 2 for bad
// arguments (after a message on standard error). -h, --help and --version
// anywhere among the arguments are answered before run is called.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>

struct ToolCommand {
    const char* name;
    const char* synopsis;  // the command and its arguments
    const char* summary;   // what it does, in a few words
    const char* details;   // its --help text after the synopsis
    int (*run)(int argc, char** argv);
};

struct RegisterToolCommand {
    RegisterToolCommand(const char* name, const char* synopsis, const char* summary, const char* details,
                        int (*run)(int argc, char** argv));
};

// The usage line of a command, for its messages about bad arguments.
void PrintToolUsage(const char* name, std::FILE* out);

// The registered commands, sorted by name; count receives their number.
const ToolCommand* RegisteredToolCommands(int& count);

// Reads an argument that must be a whole number from low to high.
inline bool ReadWholeNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

// The closing lines of a counting command (perft, bench): the total on
// standard output, so that the output stays the same from run to run, with
// the time before it and the count per second after it on standard error.
// Read from the end with both streams merged, as test frameworks read a
// bench, the last lines give the speed and then the count, and nothing after
// them looks like a count of nodes.
inline void PrintTotalAndRate(unsigned long long total, std::chrono::steady_clock::time_point start) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fflush(stdout);
    std::fprintf(stderr, "Time: %.3f s\n", seconds);
    std::printf("\nNodes searched: %llu\n", total);
    std::fflush(stdout);
    std::fprintf(stderr, "Nodes/second: %.0f\n", seconds > 0 ? double(total) / seconds : 0.0);
}
