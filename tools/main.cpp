// tolvane-tool: developer commands around the engine (perft and others). The
// commands register themselves (tools/tool_command.h); this file only
// dispatches on the first argument.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tool_command.h"
#include "core/version.h"

namespace {

constexpr int MaxToolCommands = 64;

struct CommandRegistry {
    ToolCommand commands[MaxToolCommands];
    int count = 0;
};

// Built on first use, so registration from any translation unit's static
// initialisers finds it ready whatever the initialisation order.
CommandRegistry& Registry() {
    static CommandRegistry registry;
    return registry;
}

int PrintUsage(std::FILE* out, int status) {
    int count = 0;
    const ToolCommand* commands = RegisteredToolCommands(count);
    std::fprintf(out, "usage: tolvane-tool COMMAND [ARGUMENTS]\ncommands:\n");
    for (int i = 0; i < count; ++i) std::fprintf(out, "  %s\n", commands[i].usage);
    return status;
}

}  // namespace

RegisterToolCommand::RegisterToolCommand(const char* name, const char* usage,
                                         int (*run)(int argc, char** argv)) {
    CommandRegistry& registry = Registry();
    if (registry.count == MaxToolCommands) {
        std::fprintf(stderr, "tolvane-tool: too many commands, '%s' left out\n", name);
        return;
    }
    registry.commands[registry.count++] = ToolCommand{name, usage, run};
    std::sort(registry.commands, registry.commands + registry.count,
              [](const ToolCommand& a, const ToolCommand& b) { return std::strcmp(a.name, b.name) < 0; });
}

const ToolCommand* RegisteredToolCommands(int& count) {
    count = Registry().count;
    return Registry().commands;
}

int main(int argc, char** argv) {
    if (argc < 2) return PrintUsage(stderr, 2);
    if (std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0)
        return PrintUsage(stdout, 0);
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("tolvane-tool (Tolvane) %.*s\n", int(std::strcspn(VersionText, " ")), VersionText);
        return 0;
    }
    int count = 0;
    const ToolCommand* commands = RegisteredToolCommands(count);
    for (int i = 0; i < count; ++i)
        if (std::strcmp(argv[1], commands[i].name) == 0) return commands[i].run(argc - 1, argv + 1);
    std::fprintf(stderr, "tolvane-tool: unknown command '%s'\n", argv[1]);
    return PrintUsage(stderr, 2);
}
