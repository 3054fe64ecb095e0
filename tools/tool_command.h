// Subcommands of tolvane-tool. Each one lives in its own tools/<name>_command.cpp
// and registers itself with a static object, so adding a command touches no
// other file:
//
//     namespace {
//     int RunExample(int argc, char** argv) { ... return 0; }
//     RegisterToolCommand registration{"example", "example ARG   what it does", RunExample};
//     }
//
// run receives the arguments after "tolvane-tool", so argv[0] is the command's
// own name. It returns the process exit status: 0 on success, 2 for bad
// arguments (after a message on standard error).
#pragma once

struct ToolCommand {
    const char* name;
    const char* usage;  // one line: the command, its arguments, what it does
    int (*run)(int argc, char** argv);
};

struct RegisterToolCommand {
    RegisterToolCommand(const char* name, const char* usage, int (*run)(int argc, char** argv));
};

// The registered commands, sorted by name; count receives their number.
const ToolCommand* RegisteredToolCommands(int& count);
