// The UCI program's two threads. The input thread reads the GUI's lines and
// answers at once what cannot wait for a search: "isready" while a search
// runs, "stop", "ponderhit" and "quit". Every other line goes, in order, to
// the engine thread, which executes it (UciEngine).
#pragma once

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "uci/uci_engine.h"

// Longer input lines are refused whole: no command needs more.
constexpr std::size_t MaxUciLineLength = 1 << 20;
// The most input that waits for the engine thread while it searches; beyond
// it further lines are refused, so that a flood cannot take the memory.
// Commands the input thread answers itself, "isready" and "quit" always get
// through.
constexpr std::size_t MaxQueuedInput = 4 * MaxUciLineLength;

class UciSession : public UciLink {
public:
    // Reads the file descriptor input, writes to output.
    UciSession(int input, std::FILE* output);

    // Runs until "quit" or the end of input; answers the exit status.
    int Run();

    void WriteLine(std::string_view line) override;
    void AwaitRelease(bool pondering) override;
    void EndSearch(std::string_view bestMoveLine) override;

private:
    void ReadInput();
    // One line from the input thread; false when it ends the input.
    bool Dispatch(std::string line);
    // The next line for the engine thread, waiting for it.
    std::string NextLine();
    void WriteLocked(std::string_view line);

    int input;
    std::FILE* output;
    std::mutex outputMutex;

    std::mutex mutex;  // guards everything below; taken before outputMutex
    std::condition_variable wake;
    std::deque<std::string> lines;
    std::size_t queuedBytes = 0;  // what the lines waiting hold
    bool refusing = false;        // lines are refused until the queue is empty again
    int searches = 0;       // "go" lines queued or running
    bool released = false;  // "stop" (or "quit") came for them
    bool ponderHit = false;
};
