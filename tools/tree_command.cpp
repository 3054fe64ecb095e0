// tolvane-tool tree [FILE]: lists a learning-tree file as an indented tree.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "knowledge/lrntree.h"
#include "knowledge/tree_report.h"
#include "tool_command.h"

namespace {

// A directory opens for reading like a file and reads as nothing, and a file
// without read permission would list as empty under some users: say so
// rather than show an empty or damaged tree.
bool Readable(const char* path) {
    struct stat info;
    if (::stat(path, &info) != 0) {
        std::fprintf(stderr, "tree: cannot read '%s': %s\n", path, std::strerror(errno));
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "tree: '%s' is a directory, not a learning file\n", path);
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "tree: cannot read '%s': %s\n", path, std::strerror(errno));
        return false;
    }
    std::fgetc(file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) std::fprintf(stderr, "tree: cannot read '%s'\n", path);
    return !failed;
}

int RunTree(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "tree: one FILE at most\n");
        PrintToolUsage("tree", stderr);
        return 2;
    }
    const char* path = argc == 2 ? argv[1] : LearnTreeFileName;
    if (!Readable(path)) return 2;
    return PrintLearnTree(path, stdout, stderr);
}

RegisterToolCommand registration{
    "tree", "tree [FILE]", "list a learning file (default tolvane.tre) as an indented tree",
    "Lists a learning file as an indented tree, one line per record: its move,\n"
    "thinkTime (hundredths of a second), netResult, evalCount, useCount and\n"
    "[record N]; replies are indented under the move they answer, alternatives\n"
    "follow in list order. A damaged file is listed up to a line\n"
    "'damaged at record N: ...'.\n"
    "Exit status: 0 for a sound file, 1 for a damaged one, 2 when the file is\n"
    "missing, a directory or cannot be read, or for bad arguments.\n",
    RunTree};

}  // namespace
