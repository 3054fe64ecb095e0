// --html of tree and eval: a missing file name or a page that cannot be
// written is an error with status 2, and nothing is printed in place of the
// page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "tool_run.h"

namespace {

TEST(PageArguments, NoPageNoSuccess) {
    const ScratchFolder scratch("page-arguments");
    ASSERT_FALSE(scratch.path.empty());
    const std::string tree = (scratch.path / "page-arguments.tre").string();
    ASSERT_EQ(std::system(("'" MAKE_LEARNING_FILE_PATH "' '" + tree + "'").c_str()), 0);
    ASSERT_EQ(RunTool("tree '" + tree + "'").status, 0);
    for (const std::string& arguments : std::vector<std::string>{
             "tree --html", "eval --html", "eval --html /nonexistent/page.html",
             "eval --html /nonexistent/page.html startpos moves e4", "tree --html /nonexistent/page.html " + tree}) {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

}  // namespace
