#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/notation.h"
#include "knowledge/learning_tree.h"
#include "knowledge/test_games.h"

namespace {

using namespace knowledge_test;

struct EngineRun {
    std::string out;
    std::vector<std::string> moves;  // the engine's moves as coordinates
    bool Printed(const std::string& text) const { return out.find(text) != std::string::npos; }
};

// Runs the engine once in dir with these lines on its standard input.
EngineRun RunEngine(const TempDir& dir, const std::string& input) {
    { std::ofstream(dir.File("input.txt")) << input; }
    const std::string command = "cd '" + dir.path.string() + "' && timeout 120 '" TOLVANE_ENGINE_PATH
                                "' < input.txt > output.txt 2> errors.txt";
    EXPECT_EQ(std::system(command.c_str()), 0) << input;
    EngineRun run;
    std::ifstream in(dir.File("output.txt"));
    std::ostringstream text;
    text << in.rdbuf();
    run.out = text.str();
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("move ", 0) != 0) continue;
        // The move text ("Ng8-f6", "e4xd5") reduced to its two squares.
        std::string move;
        for (char c : line.substr(5)) {
            if ((c >= 'a' && c <= 'h') || (c >= '1' && c <= '8')) move += c;
        }
        run.moves.push_back(move);
    }
    return run;
}

std::string Coordinates(Move move, bool white) {
    char text[8];
    FormatCoordinateMove(move, white, text);
    return text;
}

// A thinking line (depth, score, time, nodes, line) of an iteration that
// searched two plies or more.
bool Searched(const EngineRun& run) {
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        int depth = 0, score = 0;
        char rest[8];
        if (std::sscanf(line.c_str(), "%d %d %7s", &depth, &score, rest) == 3 && depth >= 2) return true;
    }
    return false;
}

TEST(LearningEndToEnd, SearchedMoveIsFiledAndPlayedAgainWithoutSearching) {
    TempDir dir;
    const std::string tree = dir.File("tolvane.tre");
    // g2-g3 is not in the book: the engine, Black in the start-up game with
    // its 5 seconds per move, searches; "quit" gives the game to Black.
    const EngineRun first = RunEngine(dir, "xboard\nprotover 2\ng2g3\nquit\n");
    ASSERT_EQ(first.moves.size(), 1u) << first.out;
    EXPECT_TRUE(Searched(first));
    Bytes b = ReadFile(tree);
    ASSERT_EQ(b.size(), 72u);
    EXPECT_EQ(Coordinates(ReadMove(b, 0), true), "g2g3");
    EXPECT_EQ(Read32(b, 0, ThinkTime), 0);
    EXPECT_EQ(Read32(b, 0, FirstReply), 1);
    EXPECT_EQ(Coordinates(ReadMove(b, 1), false), first.moves[0]);
    EXPECT_EQ(Read32(b, 1, ThinkTime), 500);
    EXPECT_GT(Read32(b, 1, EvalCount), 0);
    EXPECT_EQ(Read32(b, 1, UseCount), 1);
    EXPECT_EQ(Read32(b, 0, NetResult), -1);
    EXPECT_EQ(Read32(b, 1, NetResult), -1);

    const EngineRun second = RunEngine(dir, "xboard\nprotover 2\ng2g3\nquit\n");
    ASSERT_EQ(second.moves, first.moves) << second.out;
    EXPECT_TRUE(second.Printed("learned experience move ("));
    EXPECT_FALSE(Searched(second));
    b = ReadFile(tree);
    ASSERT_EQ(b.size(), 72u);
    EXPECT_EQ(Read32(b, 1, UseCount), 2);
    EXPECT_EQ(Read32(b, 0, NetResult), -2);
    EXPECT_EQ(Read32(b, 1, NetResult), -2);
}

TEST(LearningEndToEnd, TimedGameFilesItsRunningLimitAndFixedDepthGameFilesNothing) {
    TempDir dir;
    // "sd": the engine's game as White is searched to a fixed depth.
    RunEngine(dir, "xboard\nprotover 2\nsd 2\nwhite\na7a6\nquit\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("tolvane.tre")));

    // "st 1": a second per move less a margin for the GUI's lag, 97 hundredths. The engine's first move comes from the
    // book, the reply a7-a6 leaves it, and the searched answer is filed.
    const EngineRun run = RunEngine(dir, "xboard\nprotover 2\nst 1\nwhite\na7a6\nquit\n");
    ASSERT_EQ(run.moves.size(), 2u) << run.out;
    EXPECT_TRUE(run.Printed("opening book move"));
    const Bytes b = ReadFile(dir.File("tolvane.tre"));
    ASSERT_EQ(b.size(), 3u * 36);
    EXPECT_EQ(Coordinates(ReadMove(b, 0), true), run.moves[0]);
    EXPECT_EQ(Coordinates(ReadMove(b, 1), false), "a7a6");
    EXPECT_EQ(Coordinates(ReadMove(b, 2), true), run.moves[1]);
    const std::int32_t think[3] = {0, 0, 97}, uses[3] = {0, 0, 1};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(Read32(b, r, ThinkTime), think[r]) << r;
        EXPECT_EQ(Read32(b, r, UseCount), uses[r]) << r;
        EXPECT_EQ(Read32(b, r, NetResult), 1) << r;  // Black gave the game up
    }
}

// A tree in which the engine, Black after g2-g3, finds d7-d5 at once.
void SeedTree(const TempDir& dir) {
    ChessBoard board;
    Play(board, "g2g3");
    LearnTree tree(dir.File("tolvane.tre"));
    ASSERT_EQ(tree.RecordSearchedMove(board, Legal(board, "d7d5"), 500, 1000), SearchedMoveOutcome::StoredAnew);
}

TEST(LearningEndToEnd, ResignIsTheLossAndIwinTheWinOfTheSideToMoveOnce) {
    struct Case {
        const char* command;
        std::int32_t net;
        const char* reply;
    };
    const Case cases[] = {{"resign", -1, "\nresign\n"}, {"iwin", 1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        TempDir dir;
        SeedTree(dir);
        // White is to move when the command comes.
        const EngineRun run = RunEngine(dir, std::string("xboard\nprotover 2\ng2g3\n") + c.command + "\n");
        ASSERT_EQ(run.moves, std::vector<std::string>{"d7d5"}) << run.out;
        if (c.reply != nullptr) {
            EXPECT_TRUE(run.Printed(c.reply));
        }
        const Bytes b = ReadFile(dir.File("tolvane.tre"));
        ASSERT_EQ(b.size(), 72u);
        EXPECT_EQ(Read32(b, 0, NetResult), c.net);
        EXPECT_EQ(Read32(b, 1, NetResult), c.net);
    }
}

}  // namespace
