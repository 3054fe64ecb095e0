// tolvane-tool results: a learning file checked against the games of a PGN
// file, as after a match in xboard.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "knowledge/learning_tree.h"
#include "knowledge/test_games.h"
#include "tool_run.h"

namespace {

using namespace knowledge_test;

// Castling both ways, captures, a promotion with capture, a knight move that
// names its file, a comment over two lines and a check.
const char* const WhiteWinLine = "e2e4 d7d5 e4d5 c7c6 d5c6 g8f6 c6b7 b8d7 b7a8q e7e6 g1f3 f8c5 f1e2 e8g8 e1g1";
const char* const BlackWinLine = "e2e4 d7d5 b1c3 d5e4";
const std::string Pgn =
    "[Event \"match\"]\n[Round \"1\"]\n[Result \"1-0\"]\n\n"
    "1. e4 d5 2. exd5 c6 3. dxc6 Nf6 4. cxb7 Nbd7 {a comment\nover two lines} 5. bxa8=Q e6\n"
    "6. Nf3 Bc5 7. Be2 O-O 8. O-O\n{White wins} 1-0\n\n"
    "[Event \"match\"]\n[Round \"2\"]\n[Result \"1/2-1/2\"]\n\n1. d4 d5 {Xboard adjudication: long game} 1/2-1/2\n\n"
    "[Event \"match\"]\n[Round \"3\"]\n[Result \"0-1\"]\n\n1. e4 d5 2. Nc3 dxe4 $1 3. Qh5+ 0-1\n";

class ResultsToolTest : public ::testing::Test {
protected:
    // Files each line's last move (so that the whole line is in the tree)
    // and records the result of the decided games.
    void SetUp() override {
        for (const char* line : {WhiteWinLine, BlackWinLine}) {
            ChessBoard board;
            const std::string moves(line);
            const auto last = moves.rfind(' ');
            Play(board, moves.substr(0, last));
            LearnTree tree(Tree());
            ASSERT_EQ(tree.RecordSearchedMove(board, Legal(board, moves.substr(last + 1).c_str()), 500, 10),
                      SearchedMoveOutcome::StoredAnew);
        }
        earlier = ReadFile(Tree());
        for (const auto& [line, result] : {std::pair{WhiteWinLine, WhiteWins}, std::pair{BlackWinLine, BlackWins}}) {
            ChessBoard board;
            Play(board, line);
            LearnTree(Tree()).RecordGameResult(board, result);
        }
        std::ofstream(dir.File("games.pgn")) << Pgn;
    }
    std::string Tree() const { return dir.File("tolvane.tre"); }
    ToolRun Check(const std::string& extra = "") const {
        return RunTool("results '" + dir.File("games.pgn") + "' '" + Tree() + "'" + extra);
    }

    TempDir dir;
    Bytes earlier;
};

TEST_F(ResultsToolTest, AFileThatHoldsEachGameOnceAgrees) {
    const ToolRun run = Check();
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.Lines(), (std::vector<std::string>{
                               "game 1: 1-0, 15 of its 15 moves in the tree",
                               "game 2: 1/2-1/2, 0 of its 2 moves in the tree",
                               "game 3: 0-1, 4 of its 5 moves in the tree",
                               "games: 1 won by White, 1 by Black, 1 drawn or unfinished",
                               "first moves' net results: 0 in the file, 0 from the games",
                               "records: 17, 0 with a net result the games do not give",
                           }));
}

TEST_F(ResultsToolTest, AResultCountedTwiceOrMissingIsFound) {
    // Record 2 is exd5, which only the game White won went through.
    const Bytes right = ReadFile(Tree());
    ASSERT_EQ(Read32(right, 2, NetResult), 1);
    for (std::int32_t wrong : {2, 0}) {
        Bytes bytes = right;
        bytes[2 * 36 + NetResult] = std::uint8_t(wrong);
        WriteFile(Tree(), bytes);
        const ToolRun run = Check();
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.out.find("record 2 (e4d5): netResult " + std::to_string(wrong) + ", the games give 1\n"),
                  std::string::npos)
            << run.out;
    }
}

TEST_F(ResultsToolTest, AnEarlierFileIsTheStartingPoint) {
    // The results went into a file that already held the moves.
    const std::string before = dir.File("before.tre");
    WriteFile(before, earlier);
    EXPECT_EQ(Check(" '" + before + "'").status, 0);
    // Against itself the file holds the games twice over.
    EXPECT_EQ(Check(" '" + Tree() + "'").status, 1);
}

TEST_F(ResultsToolTest, AMoveThatIsNotLegalOrAMissingFileFails) {
    std::ofstream(dir.File("games.pgn")) << "[Result \"1-0\"]\n\n1. e4 d5 2. Ke3 1-0\n";
    const ToolRun run = Check();
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("game 1: 1-0, 2 of its 3 moves in the tree"), std::string::npos) << run.out;
    EXPECT_EQ(RunTool("results '" + dir.File("none.pgn") + "'").status, 2);
    EXPECT_EQ(RunTool("results '" + dir.File("games.pgn") + "' '" + dir.File("none.tre") + "'").status, 2);
}

}  // namespace
