// tolvane-tool eval and search run as programs: the breakdown format, the
// evaluator's result, evaluations without terms, errors, and mates found in
// the bare-king ending.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "eval_fixture.h"
#include "tool_run.h"

namespace {

ToolRun Eval(const std::string& fen, int ply = 0) {
    return RunTool("eval --ply " + std::to_string(ply) + " '" + fen + "'");
}

// "name: value" lines by name.
std::map<std::string, int> Terms(const ToolRun& run) {
    std::map<std::string, int> terms;
    for (const std::string& line : run.Lines()) {
        const std::size_t colon = line.rfind(": ");
        if (colon != std::string::npos) terms[line.substr(0, colon)] = std::atoi(line.c_str() + colon + 2);
    }
    return terms;
}

// Material, both king terms, every piece term, majority, pair and tempo: at
// ply 0 they add up to the evaluation.
int SumOfBreakdown(const ToolRun& run) {
    int sum = 0;
    for (const auto& [name, value] : Terms(run)) {
        if (name == "eval") continue;
        const bool black = name.rfind("black", 0) == 0;
        sum += black ? -value : value;
    }
    return sum;
}

TEST(EvalTool, BreakdownOfTheInitialPosition) {
    const ToolRun run = Eval(InitialFen, 1);
    ASSERT_EQ(run.status, 0);
    const std::vector<std::string> lines = run.Lines();
    ASSERT_EQ(lines.size(), 3u + 30u + 4u);
    EXPECT_EQ(lines[0], "material: -16");
    EXPECT_EQ(lines[1], "white king: 20");
    EXPECT_EQ(lines[2], "black king: 20");
    // No position is the initial one, as for every command.
    EXPECT_EQ(RunTool("eval --ply 1").out, run.out);
    EXPECT_EQ(RunTool("eval --ply 1 startpos").out, run.out);
    // The piece loop's order: rank 1 first, files a to h.
    EXPECT_EQ(lines[3], "white rook a1: -15");
    EXPECT_EQ(lines[5], "white bishop c1: -26");
    EXPECT_EQ(lines[10], "white pawn a2: -10");
    EXPECT_EQ(lines[21], "black pawn d7: -1");
    EXPECT_EQ(lines[32], "black rook h8: -15");
    EXPECT_EQ(lines[33], "pawn majority: 0");
    EXPECT_EQ(lines[34], "bishop pair: 0");
    EXPECT_EQ(lines[35], "tempo: 1");
    EXPECT_EQ(lines[36], "eval: -14");

    const ToolRun afterNc3 = Eval("rnbqkbnr/pppppppp/8/8/8/2N5/PPPPPPPP/R1BQKBNR b KQkq - 1 1");
    EXPECT_EQ(Terms(afterNc3)["white knight c3"], 5);
    EXPECT_EQ(Terms(afterNc3)["tempo"], -1);
}

TEST(EvalTool, BreakdownAddsUpAndTwinsNegate) {
    const char* const positions[] = {
        "r1bqk2r/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQkq - 0 8",
        "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19",
        "8/2k5/3p4/p2P1p2/P2P1P2/8/3K4/8 w - - 0 1",
        "3q1rk1/1P3ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1",
        "4k3/8/8/8/8/8/4r3/4K2N w - - 0 1",  // in check: the tempo point turns round
    };
    for (const char* fen : positions) {
        SCOPED_TRACE(fen);
        const ToolRun run = Eval(fen), twin = Eval(FlipFen(fen));
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(SumOfBreakdown(run), Terms(run)["eval"]);
        EXPECT_EQ(Terms(twin)["eval"], -Terms(run)["eval"]);
    }
}

// The black king's activity table is its own: on ranks 3 to 6 it is not the
// mirror of White's, so these twins do not negate.
TEST(EvalTool, KingActivityTablesAreOneSided) {
    // White king e5 scores 20; Black's on e4 in the twin scores 15.
    const char* fen = "8/p7/8/4K3/8/8/P7/4k3 w - - 0 1";
    const ToolRun run = Eval(fen), twin = Eval(FlipFen(fen));
    EXPECT_EQ(Terms(run)["material"], 20);
    EXPECT_EQ(Terms(twin)["material"], -15);
    EXPECT_EQ(Terms(run)["eval"], 21);
    EXPECT_EQ(Terms(twin)["eval"], -16);
}

TEST(EvalTool, EndgameEvaluatorHasNoBreakdown) {
    const ToolRun run = Eval("4k3/8/4K3/8/8/8/8/7R w - - 0 1", 3);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.Lines(), (std::vector<std::string>{"endgame: yes", "eval: 10704"}));
}

// An evaluation that ends before its terms (no move, or a draw by rule) lists
// none, as the evaluator added none, and says why.
TEST(EvalTool, AnEvaluationWithoutTermsSaysWhy) {
    struct Case {
        const char* fen;
        std::vector<std::string> lines;
    } const cases[] = {
        {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", {"checkmate: yes", "eval: 29980"}},
        {"7k/5Q2/6K1/8/8/p7/P7/8 b - - 0 1", {"stalemate: yes", "eval: 0"}},
        {"4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", {"draw: yes", "eval: 0"}},
        {"4k3/8/8/8/8/8/P7/4K3 w - - 99 80", {"draw: yes", "eval: 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        const ToolRun run = Eval(c.fen, 2);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.Lines(), c.lines);
    }
}

TEST(EvalTool, BadArgumentsExitWithStatusTwo) {
    for (const char* arguments : {"eval 'not a fen'", "eval startpos moves e5", "eval --ply", "eval --ply x 8/8/8/8/8/8/8/8",
                                  "eval --depth 3 '4k3/8/8/8/8/8/8/4K3 w - - 0 1'",
                                  "eval '4k3/8/8/8/8/8/8/4KK2 w - - 0 1'"}) {
        SCOPED_TRACE(arguments);
        const ToolRun run = RunTool(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.Lines().empty());
    }
}

// With a bare king against rook or queen the search finds the shortest mate
// from several starting squares, for either colour.
TEST(SearchTool, FindsMatesOfTheBareKing) {
    struct Case {
        const char* fen;
        int score;
    } const cases[] = {
        {"k7/8/8/2K5/8/8/8/7R w - - 0 1", 29970},
        {"6k1/8/8/5K2/8/8/8/R7 w - - 0 1", 29950},
        {"7k/8/5K2/8/8/8/8/1Q6 w - - 0 1", 29970},
        {"K7/8/2k5/8/8/8/8/7r b - - 0 1", -29970},
        {"8/8/8/1k6/8/K7/8/7q b - - 0 1", -29930},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        const ToolRun run = RunTool(std::string("search --depth 6 '") + c.fen + "'");
        ASSERT_EQ(run.status, 0);
        const std::vector<std::string> lines = run.Lines();
        ASSERT_FALSE(lines.empty());
        const std::string& last = lines.back();
        EXPECT_NE(last.find(" score " + std::to_string(c.score) + " "), std::string::npos) << last;
    }
}

}  // namespace
