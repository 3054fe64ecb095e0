// tolvane-tool: developer commands around the engine (perft and others). The
// commands register themselves (tools/tool_command.h); this file only
// dispatches on the first argument and answers the help and version options.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/version.h"
#include "position_args.h"
#include "tool_command.h"

namespace {

// Keeps a table of commands in name order, filled by RegisterToolCommand objects before main
// starts and only read afterwards. main picks an entry by its first argument and hands it the rest
// of the command line; the command list and the help texts come from the same entries. Help that
// was asked for goes to standard output with status 0, while a missing or unknown command prints
// the usage to standard error with status 2.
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

// The pointer leads into the registry's own array, so it holds good only while no further command
// registers, as each registration sorts the entries in place.
const ToolCommand* FindCommand(const char* name) {
    int count = 0;
    const ToolCommand* commands = RegisteredToolCommands(count);
    for (int i = 0; i < count; ++i)
        if (std::strcmp(name, commands[i].name) == 0) return &commands[i];
    return nullptr;
}

int PrintUsage(std::FILE* out, int status) {
    int count = 0;
    const ToolCommand* commands = RegisteredToolCommands(count);
    std::fprintf(out, "usage: tolvane-tool COMMAND [ARGUMENTS]\n       tolvane-tool COMMAND --help\n"
                      "       tolvane-tool --version\ncommands:\n");
    for (int i = 0; i < count; ++i) std::fprintf(out, "  %-48s %s\n", commands[i].synopsis, commands[i].summary);
    std::fprintf(out, "\n%s", PositionArgumentHelp);
    return status;
}

int PrintCommandHelp(const ToolCommand& command) {
    std::printf("usage: tolvane-tool %s\n%s.\n\n%s", command.synopsis, command.summary, command.details);
    // The synopsis must hold the word POSITION in capitals for this part to appear.
    if (std::strstr(command.synopsis, "POSITION")) std::printf("\n%s", PositionArgumentHelp);
    return 0;
}

int PrintVersion() {
    // The version number is the engine's version text up to its tag.
    std::printf("tolvane-tool (Tolvane) %.*s\n", int(std::strcspn(VersionText, " ")), VersionText);
    return 0;
}

bool IsHelpOption(const char* text) { return std::strcmp(text, "-h") == 0 || std::strcmp(text, "--help") == 0; }

}  // namespace

RegisterToolCommand::RegisterToolCommand(const char* name, const char* synopsis, const char* summary,
                                         const char* details, int (*run)(int argc, char** argv)) {
    CommandRegistry& registry = Registry();
    // A 65th command is reported and dropped, and the 64 before it still work.
    if (registry.count == MaxToolCommands) {
        std::fprintf(stderr, "tolvane-tool: too many commands, '%s' left out\n", name);
        return;
    }
    // Only the pointers are kept, so the texts must last as long as the registry is used; string
    // literals do.
    registry.commands[registry.count++] = ToolCommand{name, synopsis, summary, details, run};
    // Sorting at each registration keeps the list in name order whatever order the translation
    // units initialise in.
    std::sort(registry.commands, registry.commands + registry.count,
              [](const ToolCommand& a, const ToolCommand& b) { return std::strcmp(a.name, b.name) < 0; });
}

const ToolCommand* RegisteredToolCommands(int& count) {
    count = Registry().count;
    return Registry().commands;
}

void PrintToolUsage(const char* name, std::FILE* out) {
    if (const ToolCommand* command = FindCommand(name))
        std::fprintf(out, "usage: tolvane-tool %s   (--help for more)\n", command->synopsis);
}

int main(int argc, char** argv) {
    if (argc < 2) return PrintUsage(stderr, 2);
    if (IsHelpOption(argv[1])) return PrintUsage(stdout, 0);
    if (std::strcmp(argv[1], "--version") == 0) return PrintVersion();
    if (std::strcmp(argv[1], "help") == 0) {
        if (argc == 2) return PrintUsage(stdout, 0);
        if (const ToolCommand* command = FindCommand(argv[2])) return PrintCommandHelp(*command);
        std::fprintf(stderr, "tolvane-tool: unknown command '%s'\n", argv[2]);
        return PrintUsage(stderr, 2);
    }
    const ToolCommand* command = FindCommand(argv[1]);
    if (!command) {
        std::fprintf(stderr, "tolvane-tool: unknown command '%s'\n", argv[1]);
        return PrintUsage(stderr, 2);
    }
    // Help and version are looked for before the command runs, so 'perft 3 --help' shows the help
    // and counts nothing.
    for (int i = 2; i < argc; ++i) {
        if (IsHelpOption(argv[i])) return PrintCommandHelp(*command);
        if (std::strcmp(argv[i], "--version") == 0) return PrintVersion();
    }
    // The command sees its own name as argv[0] and its first argument as argv[1].
    return command->run(argc - 1, argv + 1);
}
