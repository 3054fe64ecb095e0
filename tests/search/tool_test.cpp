// The search and bench commands of tolvane-tool, run as programs.
#include <cstdlib>
#include <regex>

#include "search_fixture.h"
#include "tool_run.h"

namespace {

TEST(BenchCommand, NodeTotalIsTheSameOnEveryRun) {
    // RunTool drops standard error, so the comparison covers standard output alone. Anything there
    // that varies from run to run, such as an elapsed time, would break the equality below.
    const ToolRun first = RunTool("bench 2");
    const ToolRun second = RunTool("bench 2");
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.out, second.out);
    std::smatch total;
    // The capture holds just the digits, so the bound below is checked on the total itself and a
    // bench that visits next to nothing fails.
    ASSERT_TRUE(std::regex_search(first.out, total, std::regex("\nNodes searched: ([0-9]+)\n$")));
    EXPECT_GT(std::stoll(total[1]), 1000);
    EXPECT_EQ(RunTool("bench two").status, 2);
}

// The default bench total is the search's signature: a change that alters
// what the search visits must update it knowingly, and its commit message
// says "Bench: N". It is checked in the optimised builds, where the bench
// takes a second; the instrumented Debug builds, twenty to fifty times
// slower, run the same search code on the same positions at depth 2 above,
// under the sanitizers and the board checks.
TEST(BenchCommand, DefaultSignature) {
#ifndef NDEBUG
    GTEST_SKIP() << "the default bench is checked in optimised builds";
#endif
    const ToolRun run = RunTool("bench");
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\nNodes searched: 2963316\n"), std::string::npos) << run.out;
}

TEST(SearchCommand, PrintsEachNewBestLineAndASummary) {
    const ToolRun run = RunTool("search --depth 3");
    ASSERT_EQ(run.status, 0);
    // Each move is four characters with an optional promotion letter, as in e7e8q, and the line
    // must hold at least one move.
    const std::regex info("info depth [23] score -?[0-9]+ nodes [0-9]+ time [0-9]+ nps [0-9]+ pv"
                          "( [a-h][1-8][a-h][1-8][qrbn]?)+\n");
    // The optional text in parentheses allows for the note about a random tie, which this test
    // accepts either way.
    const std::regex last("bestmove [a-h][1-8][a-h][1-8] score -?[0-9]+ depth 3 nodes [0-9]+ evals [0-9]+( \\(.*\\))?\n$");
    EXPECT_TRUE(std::regex_search(run.out, info)) << run.out;
    EXPECT_TRUE(std::regex_search(run.out, last)) << run.out;
    // The trailing space limits the match to depth 1 itself; a depth such as 12 would not trip it.
    EXPECT_EQ(run.out.find("depth 1 "), std::string::npos) << run.out;
}

// A mate score carries the winner's moves beside it, negative when Black
// mates; other scores carry none.
TEST(SearchCommand, MateScoresCountTheWinnersMoves) {
    struct Case {
        // The arguments pass through a shell, so the quoted record reaches the tool as one
        // argument and the unquoted one as six. Both forms must work.
        const char* arguments;
        const char* mateInfo;
    } const cases[] = {
        {"--depth 6 6k1/8/8/5K2/8/8/8/R7 w - - 0 1", "info depth 3 score 29950 mate 3 nodes "},
        {"--depth 6 '8/8/8/1k6/8/K7/8/7q b - - 0 1'", "info depth 5 score -29930 mate -4 nodes "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunTool(std::string("search ") + c.arguments);
        ASSERT_EQ(run.status, 0);
        EXPECT_NE(run.out.find(c.mateInfo), std::string::npos) << run.out;
        for (const std::string& line : run.Lines()) {
            std::smatch score;
            if (!std::regex_search(line, score, std::regex("^info depth [0-9]+ score (-?[0-9]+) "))) continue;
            // The check runs both ways: -29930 has a magnitude above 29000 and needs the mate
            // field, while a score of 35 must not have it.
            EXPECT_EQ(std::abs(std::stoi(score[1])) > 29000, line.find(" mate ") != std::string::npos) << line;
        }
    }
}

// The bestmove line names the line's first move when a random tie picked
// another one, and says nothing when the move is the line's.
TEST(SearchCommand, SaysWhenATieWasDrawnAwayFromTheLine) {
    int notes = 0;
    for (const char* arguments : {"--depth 4", "--depth 3", "--depth 6 '8/8/8/1k6/8/K7/8/7q b - - 0 1'"}) {
        SCOPED_TRACE(arguments);
        const ToolRun run = RunTool(std::string("search ") + arguments);
        ASSERT_EQ(run.status, 0);
        // Match results point into the searched strings, so out and lastInfo must stay unchanged
        // until the last use of best and lineStart.
        std::smatch lineStart, best;
        const std::string& out = run.out;
        ASSERT_TRUE(std::regex_search(out, best, std::regex("\nbestmove ([a-h1-8]{4}) [^\n]*\n$")));
        // Cutting the output at the bestmove line and then searching backwards leaves the final
        // info line, the one the note refers to.
        std::string lastInfo = out.substr(0, std::size_t(best.position(0)));
        lastInfo = lastInfo.substr(lastInfo.rfind("info depth"));
        ASSERT_TRUE(std::regex_search(lastInfo, lineStart, std::regex(" pv ([a-h1-8]{4})")));
        const std::string note = "(drawn at random among moves scored alike; the line above starts with " +
                                 lineStart[1].str() + ")\n";
        // The size test comes first because the unsigned subtraction would wrap around on output
        // shorter than the note.
        const bool noted = out.size() > note.size() && out.compare(out.size() - note.size(), note.size(), note) == 0;
        EXPECT_EQ(noted, best[1] != lineStart[1]) << out;
        notes += noted;
    }
    // Without this, the loop would also pass if no run ever drew another move and the note was
    // never printed.
    EXPECT_GT(notes, 0);
}

// Mate and stalemate on the board are answers, not argument errors.
TEST(SearchCommand, APositionWithoutMovesAnswersWithOneLine) {
    struct Case {
        const char* position;
        const char* answer;
    } const cases[] = {
        {"'R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1'", "bestmove none (Black is checkmated)\n"},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "bestmove none (Black is stalemated)\n"},
        {"startpos moves f3 e5 g4 Qh4", "bestmove none (White is checkmated)\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(std::string("search --depth 3 ") + c.position);
        EXPECT_EQ(run.status, 0) << c.position;
        // Comparing the whole output also rules out info lines before the answer.
        EXPECT_EQ(run.out, c.answer) << c.position;
    }
}

TEST(SearchCommand, ForcedMateIsAnnounced) {
    const ToolRun run = RunTool("search --depth 4 'r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1'");
    ASSERT_EQ(run.status, 0);
    // The announcement must stand directly before the bestmove line, which reports depth 1
    // although the limit was 4.
    EXPECT_NE(run.out.find("Mate in 1\nbestmove d5f6 score 29970 depth 1 "), std::string::npos) << run.out;
}

TEST(SearchCommand, BadArgumentsExitWithStatusTwo) {
    // Among the cases are a missing value, two limits at once, a board without kings, a record cut
    // short, a move without the word moves, and an illegal move.
    for (const char* arguments : {"--depth", "--depth x", "--depth 3 --time 2", "--time 0", "--speed 3",
                                  "'8/8/8/8/8/8/8/8 w - - 0 1'", "'6k1/5ppp/8/8/8/8/8/R5K1 w'",
                                  "startpos e2e4", "startpos moves e2e5", "--jobs 2"}) {
        const ToolRun run = RunTool(std::string("search ") + arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

}  // namespace
