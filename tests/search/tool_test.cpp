// The search and bench commands of tolvane-tool, run as programs.
#include <regex>

#include "search_fixture.h"
#include "tool_run.h"

namespace {

TEST(BenchCommand, NodeTotalIsTheSameOnEveryRun) {
    const ToolRun first = RunTool("bench 2");
    const ToolRun second = RunTool("bench 2");
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.out, second.out);
    std::smatch total;
    ASSERT_TRUE(std::regex_search(first.out, total, std::regex("\nNodes searched: ([0-9]+)\n$")));
    EXPECT_GT(std::stoll(total[1]), 1000);
    EXPECT_EQ(RunTool("bench two").status, 2);
}

// The default bench total is the search's signature in every build type: a
// change that alters what the search visits must update it knowingly, and its
// commit message says "Bench: N".
TEST(BenchCommand, DefaultSignature) {
    const ToolRun run = RunTool("bench");
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\nNodes searched: 2963316\n"), std::string::npos) << run.out;
}

TEST(SearchCommand, PrintsEachNewBestLineAndASummary) {
    const ToolRun run = RunTool("search --depth 3");
    ASSERT_EQ(run.status, 0);
    const std::regex info("info depth [23] score -?[0-9]+ pv( [a-h][1-8][a-h][1-8][qrbn]?)+\n");
    const std::regex last("bestmove [a-h][1-8][a-h][1-8] score -?[0-9]+ depth 3 nodes [0-9]+ evals [0-9]+\n$");
    EXPECT_TRUE(std::regex_search(run.out, info)) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, last)) << run.out;
    EXPECT_EQ(run.out.find("depth 1 "), std::string::npos) << run.out;
}

TEST(SearchCommand, ForcedMateIsAnnounced) {
    const ToolRun run = RunTool("search --depth 4 'r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1'");
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Mate in 1\nbestmove d5f6 score 29970 depth 1 "), std::string::npos) << run.out;
}

TEST(SearchCommand, BadArgumentsExitWithStatusTwo) {
    for (const char* arguments : {"--depth", "--depth x", "--depth 3 --time 2", "--time 0", "--speed 3",
                                  "'8/8/8/8/8/8/8/8 w - - 0 1'", "'6k1/5ppp/8/8/8/8/8/R5K1 w'",
                                  "'R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1'"}) {
        const ToolRun run = RunTool(std::string("search ") + arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

}  // namespace
