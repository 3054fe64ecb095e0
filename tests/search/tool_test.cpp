// The search and bench commands of tolvane-tool, run as programs.
#include <sys/wait.h>

#include <cstdio>
#include <regex>

#include "search_fixture.h"

namespace {

struct ToolRun {
    std::string out;
    int status = -1;
};

// Runs tolvane-tool with the arguments; standard error is discarded.
ToolRun Tool(const std::string& arguments) {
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

TEST(BenchCommand, NodeTotalIsTheSameOnEveryRun) {
    const ToolRun first = Tool("bench 2");
    const ToolRun second = Tool("bench 2");
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.out, second.out);
    std::smatch total;
    ASSERT_TRUE(std::regex_search(first.out, total, std::regex("\nNodes searched: ([0-9]+)\n$")));
    EXPECT_GT(std::stoll(total[1]), 1000);
    EXPECT_EQ(Tool("bench two").status, 2);
}

// The depth-2 total is the search's signature in every build type: a change
// that alters what the search visits must update it knowingly.
TEST(BenchCommand, DepthTwoSignature) {
    const ToolRun run = Tool("bench 2");
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\nNodes searched: 251885\n"), std::string::npos) << run.out;
}

TEST(SearchCommand, PrintsEachNewBestLineAndASummary) {
    const ToolRun run = Tool("search --depth 3");
    ASSERT_EQ(run.status, 0);
    const std::regex info("info depth [23] score -?[0-9]+ pv( [a-h][1-8][a-h][1-8][qrbn]?)+\n");
    const std::regex last("bestmove [a-h][1-8][a-h][1-8] score -?[0-9]+ depth 3 nodes [0-9]+ evals [0-9]+\n$");
    EXPECT_TRUE(std::regex_search(run.out, info)) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, last)) << run.out;
    EXPECT_EQ(run.out.find("depth 1 "), std::string::npos) << run.out;
}

TEST(SearchCommand, ForcedMateIsAnnounced) {
    const ToolRun run = Tool("search --depth 4 'r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1'");
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Mate in 1\nbestmove d5f6 score 29970 depth 1 "), std::string::npos) << run.out;
}

TEST(SearchCommand, BadArgumentsExitWithStatusTwo) {
    for (const char* arguments : {"--depth", "--depth x", "--depth 3 --time 2", "--time 0", "--speed 3",
                                  "'8/8/8/8/8/8/8/8 w - - 0 1'", "'6k1/5ppp/8/8/8/8/8/R5K1 w'",
                                  "'R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1'"}) {
        const ToolRun run = Tool(std::string("search ") + arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

}  // namespace
