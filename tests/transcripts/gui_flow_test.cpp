// The command sequences the xboard-protocol GUIs send, written out by hand:
// set-up positions by FEN and by the board editor, force and go in either
// order, take-backs, analysis, a second game in one process. The real engine
// runs in a directory of its own; each flow checks the moves it sends against
// the position the GUI holds, and what it leaves in its files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/notation.h"
#include "engine_dir_test.h"
#include "engine_session.h"

namespace {

// What every flow sends first, as the GUIs open a game.
const std::string Opening = "xboard\nprotover 2\nnew\nrandom\nsd 2\npost\nhard\n";

class GuiFlowTest : public EngineDirTest {
protected:
    GuiFlowTest() : EngineDirTest("guiflow") {}
};

void Make(ChessBoard& board, Move move) {
    UnmoveInfo info;
    if (board.WhiteToMove()) board.MakeWhiteMove(move, info, true, true);
    else board.MakeBlackMove(move, info, true, true);
}

void Play(ChessBoard& board, const std::string& moves) {
    std::istringstream words(moves);
    for (std::string word; words >> word;) {
        Move move;
        ASSERT_TRUE(FindCoordinateMove(board, word.c_str(), move)) << word;
        Make(board, move);
    }
}

// Waits for the engine's next "move" line after from and plays it on board;
// the text is empty when none came or it is not legal there.
std::string EngineMove(EngineSession& engine, std::size_t& from, ChessBoard& board) {
    std::size_t start = 0, end = 0;
    if (!engine.WaitFor("\nmove ", from, &start) || !engine.WaitFor("\n", start, &end)) return "";
    const std::string text = engine.Output().substr(start, end - 1 - start);
    from = end;
    Move move;
    if (!FindCoordinateMove(board, text.c_str(), move)) return "";
    Make(board, move);
    return text;
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Some GUIs bring the engine to their position with the board editor after a
// few plies of their own book: "#" clears, "c" switches to Black's men, "."
// ends. Black to move is set up by a move before the editor.
TEST_F(GuiFlowTest, BoardEditorBlocks) {
    EngineSession engine(dir);
    engine.Send(Opening + "force\ne2e4\nedit\n#\nRa1\nKg1\nPf2\nPg2\nPh2\nPe4\nc\nKg8\nPf7\nPg6\nPh7\nRd8\n.\ngo\n");
    ChessBoard board;
    std::string error;
    ASSERT_TRUE(SetBoardFromFen(board, "3r2k1/5p1p/6p1/8/4P3/8/5PPP/R5K1 b - - 0 1", error)) << error;
    std::size_t from = 0;
    ASSERT_NE(EngineMove(engine, from, board), "") << engine.Output();
    // The GUI's reply in the edited position, then the engine's answer.
    MoveList replies;
    board.GenWhiteMoves(replies);
    char text[8];
    FormatCoordinateMove(replies.m[0], true, text);
    engine.Send(std::string(text) + "\n");
    Make(board, replies.m[0]);
    EXPECT_NE(EngineMove(engine, from, board), "") << engine.Output();
    engine.Send("quit\n");
    EXPECT_EQ(engine.Finish(), 0);
    EXPECT_EQ(Count(engine.Output(), "Illegal move"), 0u) << engine.Output();
    EXPECT_EQ(Count(engine.Output(), "Error"), 0u) << engine.Output();
}

// A position by FEN, as GUIs send it after "force": the game goes on from it
// to its end; the book, the learning file and the auto-save file stay out of
// it. A record that cannot be played is answered and changes nothing.
TEST_F(GuiFlowTest, SetboardPlaysToTheEnd) {
    EngineSession engine(dir);
    engine.Send(Opening + "force\nsetboard 6k1/1p3ppp/8/8/8/8/5PPP/R5K1 b - - 0 1\nsetboard 8/8/8 w - - 0 1\n"
                          "ping 1\nb7b6\ngo\n");
    std::string error;
    std::size_t from = 0;
    ASSERT_TRUE(engine.WaitFor("pong 1\n", 0, &from));
    EXPECT_TRUE(std::regex_search(engine.Output().substr(0, from), std::regex("\nError \\(illegal position: [^\n]+\\): setboard\n")))
        << engine.Output();
    // Black's b7b6 was played in the set-up position; the engine, White, mates.
    ChessBoard afterReply;
    ASSERT_TRUE(SetBoardFromFen(afterReply, "6k1/5ppp/1p6/8/8/8/5PPP/R5K1 w - - 0 1", error)) << error;
    EXPECT_EQ(EngineMove(engine, from, afterReply), "a1a8") << engine.Output();
    EXPECT_TRUE(engine.WaitFor("White wins.\n", from)) << engine.Output();
    engine.Send("result 1-0 {White mates}\nquit\n");
    EXPECT_EQ(engine.Finish(), 0);
    EXPECT_EQ(Count(engine.Output(), "opening book move"), 0u);
    EXPECT_FALSE(Exists("tolvane.tre")) << "nothing is filed from a set-up position";
    EXPECT_FALSE(Exists("chess.gam"));
}

// "force", the GUI's move, and "go" a while later: the engine moves only on
// "go". Everything before a "ping" is done when its "pong" comes, so a move
// that was coming would stand before it.
TEST_F(GuiFlowTest, ForceThenGo) {
    EngineSession engine(dir);
    engine.Send(Opening + "force\ne2e4\nping 1\n");
    std::size_t from = 0;
    ASSERT_TRUE(engine.WaitFor("pong 1\n", 0, &from));
    EXPECT_EQ(Count(engine.Output(), "\nmove "), 0u);
    engine.Send("go\n");
    ChessBoard board;
    Play(board, "e2e4");
    ASSERT_NE(EngineMove(engine, from, board), "") << engine.Output();
    // A game file loaded in force mode, then the engine plays the side to move.
    engine.Send("new\nforce\ne2e4\ne7e5\ng1f3\nb8c6\ngo\n");
    ChessBoard loaded;
    Play(loaded, "e2e4 e7e5 g1f3 b8c6");
    EXPECT_NE(EngineMove(engine, from, loaded), "") << engine.Output();
    EXPECT_TRUE(loaded.WhiteToMove() == false);
    engine.Send("quit\n");
    EXPECT_EQ(engine.Finish(), 0);
    EXPECT_EQ(Count(engine.Output(), "Illegal move"), 0u) << engine.Output();
}

// An adjudicated game: "force", the opponent's last move (here one that lets
// the engine mate), the result and "quit". The engine plays nothing and files
// nothing.
TEST_F(GuiFlowTest, NothingAfterForceAndResult) {
    // A learning file of its own, which a filed move or result would change.
    {
        EngineSession first(dir);
        first.Send(Opening + "e2e4\n");
        std::size_t from = 0;
        ChessBoard board;
        Play(board, "e2e4");
        ASSERT_NE(EngineMove(first, from, board), "");
        first.Send("quit\n");
        first.Finish();
    }
    const std::string tree = Read("tolvane.tre");
    EngineSession engine(dir);
    engine.Send(Opening + "f2f3\n");
    std::size_t from = 0;
    ChessBoard board;
    Play(board, "f2f3");
    const std::string reply = EngineMove(engine, from, board);
    ASSERT_NE(reply, "");
    engine.Send("force\ng2g4\nresult 1/2-1/2 {Xboard adjudication}\nquit\n");
    EXPECT_EQ(engine.Finish(), 0);
    EXPECT_EQ(Count(engine.Output().substr(from), "\nmove "), 0u) << engine.Output();
    const std::string after = Read("tolvane.tre");
    // The one searched reply may be filed; no result and no further move is.
    EXPECT_GE(after.size(), tree.size());
    EXPECT_LE(after.size(), tree.size() + 2 * 36);
}

// Each step sends its lines and then waits for the engine's move, which
// must be legal after the given moves from the initial position. The flow
// ends with "quit"; no move of it may be refused.
struct Step {
    std::string send;
    std::string moves;
};

void RunSteps(const std::filesystem::path& dir, const std::vector<Step>& steps) {
    EngineSession engine(dir);
    std::size_t from = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.send);
        engine.Send(step.send);
        ChessBoard board;
        Play(board, step.moves);
        ASSERT_NE(EngineMove(engine, from, board), "") << engine.Output();
    }
    engine.Send("quit\n");
    EXPECT_EQ(engine.Finish(), 0);
    EXPECT_EQ(Count(engine.Output(), "Illegal move"), 0u) << engine.Output();
}

// Lines that come while the engine thinks: "?" asks for the move now; "force"
// takes the engine off the move (a take-back follows); a result
// (a flag fallen, an adjudication) ends the game before the move, which is
// then neither played nor filed. Thirty seconds a move: only the line can
// make the move come in time.
TEST_F(GuiFlowTest, LinesDuringTheEnginesSearch) {
    const std::string outOfBook = "xboard\nprotover 2\nnew\npost\nst 30\nforce\na2a3\nh7h6\nh2h3\na7a6\ngo\n";
    {
        EngineSession engine(dir);
        engine.Send(outOfBook + "result 0-1 {White loses on time}\nping 1\n");
        ASSERT_TRUE(engine.WaitFor("pong 1\n", 0, nullptr, std::chrono::seconds(10))) << engine.Output();
        engine.Send("quit\n");
        EXPECT_EQ(engine.Finish(), 0);
        EXPECT_EQ(Count(engine.Output(), "\nmove "), 0u) << engine.Output();
        EXPECT_FALSE(Exists("tolvane.tre")) << "the abandoned move is not filed";
    }
    {
        // A take-back while the engine thinks: "force" takes it off the move,
        // which is never sent, and "undo" takes back the GUI's last move.
        EngineSession engine(dir);
        engine.Send(outOfBook + "force\nundo\nping 3\n");
        ASSERT_TRUE(engine.WaitFor("pong 3\n", 0, nullptr, std::chrono::seconds(10))) << engine.Output();
        engine.Send("b7b5\ngo\n?\n");
        ChessBoard board;
        Play(board, "a2a3 h7h6 h2h3 b7b5");
        std::size_t from = 0;
        EXPECT_NE(EngineMove(engine, from, board), "") << engine.Output();
        engine.Send("quit\n");
        EXPECT_EQ(engine.Finish(), 0);
        EXPECT_EQ(Count(engine.Output(), "\nmove "), 1u) << engine.Output();
        EXPECT_EQ(Count(engine.Output(), "Illegal move"), 0u) << engine.Output();
        std::filesystem::remove(dir / "tolvane.tre");
    }
    EngineSession engine(dir);
    engine.Send(outOfBook + "?\nping 2\n");
    ChessBoard board;
    Play(board, "a2a3 h7h6 h2h3 a7a6");
    std::size_t from = 0;
    ASSERT_TRUE(engine.WaitFor("pong 2\n", 0, nullptr, std::chrono::seconds(10))) << engine.Output();
    EXPECT_NE(EngineMove(engine, from, board), "");
    EXPECT_LT(engine.Output().find("\nmove "), engine.Output().find("pong 2")) << "the pong after the move";
    engine.Send("quit\n");
    EXPECT_EQ(engine.Finish(), 0);
    EXPECT_TRUE(Exists("tolvane.tre")) << "the move played is filed";
}

// Take-backs as GUIs send them: "remove" on the user's move takes back the
// user's move and the engine's reply; "undo" in force mode one ply.
TEST_F(GuiFlowTest, TakeBacks) {
    RunSteps(dir, {{Opening + "e2e4\n", "e2e4"},
                   {"remove\nd2d4\n", "d2d4"},
                   {"force\nundo\nundo\nc2c4\ngo\n", "c2c4"}});
    // The auto-save file holds the game as it stands.
    EXPECT_EQ(Read("chess.gam").size(), 8u);
}

// Analysis: thinking lines for the position, which moves and "undo" change;
// "." and "ping" are answered on the way; "exit" leaves it. No move is
// played and nothing is filed. Each change is followed by a "ping": the lines
// after its "pong" are of the new position.
TEST_F(GuiFlowTest, Analysis) {
    EngineSession engine(dir);
    engine.Send("xboard\nprotover 2\nnew\npost\nforce\nanalyze\nping 1\n");
    static const std::regex thinking("\n3 (-?\\d+) (\\d+) (\\d+) ([a-h][1-8][a-h][1-8])");
    // After the pong of ping n, a depth-3 line whose first move is legal on board.
    const auto analysed = [&](int n, const ChessBoard& position) {
        std::size_t from = 0, end = 0;
        const std::string pong = "pong " + std::to_string(n) + "\n";
        if (!engine.WaitFor(pong, 0, &from) || !engine.WaitFor("\n3 ", from, &end) || !engine.WaitFor("\n", end, &end))
            return false;
        const std::string text = engine.Output().substr(from, end - from);
        std::smatch m;
        if (!std::regex_search(text, m, thinking)) return false;
        ChessBoard board(position);
        Move move;
        return FindCoordinateMove(board, std::string(m[4]).c_str(), move);
    };
    ChessBoard initial, afterE4;
    Play(afterE4, "e2e4");
    EXPECT_TRUE(analysed(1, initial)) << engine.Output();
    engine.Send("e2e4\nping 2\n");
    EXPECT_TRUE(analysed(2, afterE4)) << engine.Output();
    engine.Send(".\nundo\nping 3\n");
    EXPECT_TRUE(analysed(3, initial)) << engine.Output();
    engine.Send("exit\nping 4\n");
    EXPECT_TRUE(engine.WaitFor("pong 4\n"));
    engine.Send("quit\n");
    EXPECT_EQ(engine.Finish(), 0);
    EXPECT_EQ(Count(engine.Output(), "\nmove "), 0u) << engine.Output();
    EXPECT_FALSE(Exists("tolvane.tre"));
}

// GUIs send "." now and then during an analysis to ask for its status: the
// search goes on deepening instead of starting again from its first depth.
TEST_F(GuiFlowTest, StatusRequestsLeaveTheAnalysisRunning) {
    EngineSession engine(dir);
    engine.Send("xboard\nprotover 2\nnew\npost\nforce\nanalyze\n");
    std::size_t end = 0;
    ASSERT_TRUE(engine.WaitFor("\n4 ", 0, &end)) << engine.Output();
    const std::size_t sent = engine.Output().size();
    engine.Send(".\n.\n");
    ASSERT_TRUE(engine.WaitFor("\n6 ", sent, &end)) << engine.Output();
    EXPECT_EQ(engine.Output().find("\n2 ", sent), std::string::npos) << engine.Output().substr(sent);
    engine.Send("exit\nquit\n");
    EXPECT_EQ(engine.Finish(), 0);
}

// A game started by "white" and then a "new": the second game is the GUI's as
// White, and the engine answers it as Black. After a finished game "new"
// starts the next one in the same process, recorded as its own.
TEST_F(GuiFlowTest, NewGamesInOneProcess) {
    RunSteps(dir, {{Opening + "white\n", ""},
                   {"new\ne2e4\n", "e2e4"},
                   {"result 1-0 {White resigns}\nnew\nd2d4\n", "d2d4"}});
    EXPECT_EQ(Read("chess.gam").size(), 8u) << "the last game alone";
}

}  // namespace
