// tolvane-tool tree [FILE]: lists a learning-tree file as an indented tree.
#include <cstdio>

#include "knowledge/lrntree.h"
#include "knowledge/tree_report.h"
#include "tool_command.h"

namespace {

int RunTree(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: tolvane-tool tree [FILE]\n");
        return 2;
    }
    return PrintLearnTree(argc == 2 ? argv[1] : LearnTreeFileName, stdout, stderr);
}

RegisterToolCommand registration{
    "tree", "tree [FILE]   list a learning-tree file (default tolvane.tre) as an indented tree", RunTree};

}  // namespace
