// tolvane-tool tree [--html OUT] [FILE]: lists a learning-tree file as an
// indented tree, or writes it as a page to browse.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "html_tree.h"
#include "knowledge/learning_file.h"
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

int Usage(const char* problem) {
    std::fprintf(stderr, "tree: %s\n", problem);
    PrintToolUsage("tree", stderr);
    return 2;
}

int RunTree(int argc, char** argv) {
    const char* page = nullptr;
    const char* path = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--html") == 0) {
            if (i + 1 == argc) return Usage("a file name must follow --html");
            page = argv[++i];
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            return Usage((std::string("unknown option ") + argv[i]).c_str());
        } else if (path) {
            return Usage("one FILE at most");
        } else {
            path = argv[i];
        }
    }
    if (!path) path = LearnTreeFileName;
    if (!Readable(path)) return 2;
    if (page) return WriteLearnTreePage(path, page, stderr);
    return PrintLearnTree(path, stdout, stderr);
}

RegisterToolCommand registration{
    "tree", "tree [--html OUT] [FILE]", "list a learning file (default tolvane.tre) as an indented tree",
    "Lists a learning file as an indented tree, one line per record: its move,\n"
    "thinkTime (hundredths of a second), netResult, evalCount, useCount and\n"
    "[record N]; replies are indented under the move they answer, alternatives\n"
    "follow in list order. A damaged file is listed up to a line\n"
    "'damaged at record N: ...'.\n"
    "With --html OUT it writes the tree instead as one self-contained page OUT\n"
    "to open in a browser: each move in SAN with its uses, the uses of its line,\n"
    "its net result for the side that played it, and for searched moves the\n"
    "stored score and think time; most-used lines first, the position after\n"
    "any move on a board beside it, the listing's damage notes above it.\n"
    "Exit status: 0 for a sound file, 1 for a damaged one, 2 when the file is\n"
    "missing, a directory or cannot be read, when OUT cannot be written, or for\n"
    "bad arguments.\n",
    RunTree};

}  // namespace
