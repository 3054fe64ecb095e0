// "tolvane-uci bench [DEPTH]", as test frameworks run it: the tool's bench,
// closed by lines that a reader of the merged output finds from the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>

#include "search/bench_positions.h"
#include "uci/uci_bench.h"

namespace {

struct BenchRun {
    int status = -1;
    std::string out, err, merged;
};

std::string ReadBack(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
    std::fclose(file);
    return text;
}

BenchRun RunBench(const char* depth) {
    BenchRun run;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    std::FILE* merged = std::tmpfile();
    run.status = RunUciBench(depth, out, err);
    RunUciBench(depth, merged, merged);
    run.out = ReadBack(out);
    run.err = ReadBack(err);
    run.merged = ReadBack(merged);
    return run;
}

TEST(UciBench, ListsEveryPositionThenTheCountAndThenTheSpeed) {
    const BenchRun run = RunBench("2");
    ASSERT_EQ(run.status, 0);
    // One line per position, then the total of their nodes.
    const std::regex position("^ ?[0-9]+ [a-h][1-8][a-h][1-8][qrbn]? +score +-?[0-9]+ depth +[0-9]+ nodes +([0-9]+)$");
    long long sum = 0;
    int positions = 0;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::smatch nodes;
        if (std::regex_match(line, nodes, position)) {
            sum += std::stoll(nodes[1]);
            ++positions;
        }
    }
    EXPECT_EQ(positions, int(std::size(bench::Positions)));
    EXPECT_TRUE(run.out.ends_with("\n\nNodes searched: " + std::to_string(sum) + "\n")) << run.out;
    EXPECT_TRUE(std::regex_match(run.err, std::regex("Time: [0-9.]+ s\nNodes/second: [0-9]+\n"))) << run.err;
    // Both streams in one: the speed is the last line, the count just before it.
    EXPECT_TRUE(run.merged.ends_with("\nNodes searched: " + std::to_string(sum) + "\nNodes/second: " +
                                     run.merged.substr(run.merged.rfind(' ') + 1)))
        << run.merged;
    EXPECT_EQ(RunBench("2").out, run.out);
}

TEST(UciBench, RefusesADepthThatIsNoWholeNumberInRange) {
    for (const char* depth : {"", "x", "21", "-1", "2.5", "4 "}) {
        SCOPED_TRACE(depth);
        const BenchRun run = RunBench(depth);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("DEPTH must be a whole number from 0 to 20"), std::string::npos) << run.err;
    }
}

}  // namespace
