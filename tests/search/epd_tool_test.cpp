// tolvane-tool epd on a small suite of the project's own: what is solved, the
// moves in SAN, malformed lines skipped, the same report with several jobs.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "tool_run.h"

namespace {

// Runs the epd command through RunTool and checks its exit status and captured text. The status
// tells three outcomes apart: 0 for a suite read whole, 1 when lines were skipped, 2 when the
// arguments or the file cannot be used. Times are cut out before reports are compared or matched
// to the end of a line.
const std::string Suite = std::string(TOLVANE_SOURCE_DIR) + "/tests/search/mini_suite.epd";

// The report without its times, which vary from run to run.
std::string WithoutTimes(const std::string& out) {
    // The time ends its line, so the match takes the newline too and puts it back; "depth 3\n" can
    // then match a line's end.
    return std::regex_replace(out, std::regex(" time [0-9]+\\.[0-9]{3}\n"), "\n");
}

TEST(EpdCommand, ReportsEachPositionAndTheTotal) {
    const ToolRun run = RunTool("epd " + Suite + " --depth 3");
    EXPECT_EQ(run.status, 1);  // four malformed lines were skipped
    const std::regex line("line [0-9]+( id \"[^\"]*\")? (solved|unsolved) move [^ ]+( bm [^a][^\n]*)?( am [^\n]*)? "
                          "depth [0-9]+ time [0-9]+\\.[0-9]{3}");
    const std::vector<std::string> lines = run.Lines();
    // Six position lines and the total, in agreement with "solved: 4/6"; the loop below keeps the
    // total out of the pattern.
    ASSERT_EQ(lines.size(), 7u) << run.out;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], line)) << lines[i];
    const std::string report = WithoutTimes(run.out);
    // The mates stop at "depth " because a search that finds mate may end before depth 3.
    for (const char* expected : {
             "line 3 id \"mini.01 back rank\" solved move Ra8# bm Ra8# depth ",
             "line 4 id \"mini.02\" solved move Ra1# bm Ra1# depth ",
             "line 5 id \"mini.03\" solved move Rxd5 bm Rxd5 depth 3\n",
             "line 6 id \"mini.04\" unsolved move Rxd5 am Rxd5 depth 3\n",
             " bm Nbd2 Nfd2 depth 3\n",
             "line 13 solved move Ra8# bm Ra8# depth ",
             "solved: 4/6\n",
         })
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
    // Reports carry line numbers of the file, so skipped lines leave gaps in the numbering.
    for (const char* skipped : {"line 8 ", "line 9 ", "line 10 ", "line 11 "})
        EXPECT_EQ(report.find(skipped), std::string::npos) << skipped;
}

TEST(EpdCommand, JobsKeepTheFileOrderAndTheResults) {
    const ToolRun one = RunTool("epd " + Suite + " --depth 4");
    const ToolRun three = RunTool("epd --jobs 3 --depth 4 " + Suite);
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(three.status, 1);
    EXPECT_EQ(WithoutTimes(one.out), WithoutTimes(three.out));
}

TEST(EpdCommand, ASoundSuiteExitsWithZero) {
    const ScratchFolder scratch("epd-suite");
    const std::string path = (scratch.path / "sound_suite.epd").string();
    {
        std::ofstream out(path);
        out << "4k3/8/8/3q4/8/8/3R4/4K3 w - - bm Rxd5; id \"free queen\";\n"
            << "4k3/8/8/3pP3/8/8/8/4K3 w - d6 am Kd2 Kf2\n";  // the last operation without its semicolon
    }
    const ToolRun run = RunTool("epd " + path + " --time 0.2");
    std::remove(path.c_str());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("line 1 id \"free queen\" solved move Rxd5 bm Rxd5 depth "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("line 2 "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" am Kd2 Kf2 depth "), std::string::npos) << run.out;
}

TEST(EpdCommand, BadArgumentsAndUnreadableFilesExitWithTwo) {
    // In order: no file, a missing file, a directory, zero jobs, two limits at once, two suites,
    // an unknown option.
    for (const std::string& arguments : std::vector<std::string>{"epd", "epd /nonexistent.epd", "epd " + testing::TempDir(),
                                        "epd " + Suite + " --jobs 0", "epd " + Suite + " --depth 2 --time 1",
                                        "epd " + Suite + " " + Suite, "epd " + Suite + " --fast"}) {
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

}  // namespace
