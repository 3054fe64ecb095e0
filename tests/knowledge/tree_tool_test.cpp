// tolvane-tool tree on what is no learning file: a clear error and status 2
// instead of an empty or damaged listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_run.h"

namespace {

TEST(TreeTool, WhatCannotBeReadExitsWithTwo) {
    for (const std::string& arguments : std::vector<std::string>{
             "tree " + testing::TempDir(), "tree /nonexistent/tolvane.tre", "tree a.tre b.tre"}) {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

}  // namespace
