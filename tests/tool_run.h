// Runs tolvane-tool as a program, for the tests of its subcommands.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

struct ToolRun {
    std::string out;  // standard output; standard error is discarded
    int status = -1;  // exit status, -1 when the tool did not exit normally

    // Standard output split at line ends (a last line without one is dropped).
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(out.substr(start, end - start));
        return lines;
    }
};

inline ToolRun RunTool(const std::string& arguments) {
    ToolRun run;
    const std::string command = std::string(TOLVANE_TOOL_PATH) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
