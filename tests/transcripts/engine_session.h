// One run of the engine binary as a GUI would start it: its own working
// directory, standard input written by the test, standard output collected.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <sys/types.h>

#include "core/board.h"

class EngineSession {
public:
    // Starts the engine (or another program) in dir; extraPath, when given,
    // goes before PATH.
    explicit EngineSession(const std::filesystem::path& dir, const std::string& extraPath = "",
                           const char* program = TOLVANE_ENGINE_PATH);
    ~EngineSession();

    void Send(const std::string& text);
    void CloseInput();
    void Signal(int signalNumber);
    // Reads output until it holds `text` after position `from`; false on
    // timeout or end of output. Returns the position after the match in `end`.
    bool WaitFor(const std::string& text, std::size_t from = 0, std::size_t* end = nullptr,
                 std::chrono::seconds timeout = std::chrono::seconds(60));
    // Reads output until the engine closes it, as it does when it ends, with
    // its input still open; false on timeout.
    bool WaitForEnd(std::chrono::seconds timeout = std::chrono::seconds(60));
    // Closes the input, reads everything and returns the exit status (-1 if
    // the engine did not exit normally).
    int Finish();

    const std::string& Output() const { return output; }
    std::string ErrorOutput() const;

private:
    bool ReadSome(int timeoutMs);
    pid_t child = -1;
    int toEngine = -1;
    int fromEngine = -1;
    std::filesystem::path errorFile;
    std::string output;
};

// Runs a whole script and returns the exit status.
int RunScript(const std::filesystem::path& dir, const std::string& script, std::string& output);

// The legal move of the side to move whose coordinates (as in the "move "
// line) or engine text (as in the game log) are `text`; false when none is.
bool FindMoveByText(ChessBoard& board, const std::string& text, Move& move);
