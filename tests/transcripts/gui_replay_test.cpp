// Replays what real GUIs sent to the engine (recorded under Xvfb through a
// logging wrapper, one flow per file in gui_sessions/) and checks what each
// GUI relies on. A session file holds, in order:
//   < LINE        a line the GUI sent, verbatim
//   > move        the engine answers with a move line in coordinates, legal in
//                 the GUI's position, which the GUI then plays
//   > pong N      the engine answers "pong N"
//   > thinking    a thinking line: ply, score, whole centiseconds, nodes (more
//                 than none) and the line
//   > feature W.. the feature lines end with done=1 and offer every word W
//   > no move yet the replay asks ping/pong here (no GUI did): the engine has
//                 read everything so far and made no move it was not asked for
//   = fen FEN     the position the GUI's board shows (after an edit block)
// The replay keeps the GUI's board from its own moves, setboard, new, undo and
// remove. A move line nothing asked for fails the replay wherever it appears.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/fen.h"
#include "engine_dir_test.h"
#include "engine_session.h"
#include "core/notation.h"

namespace {

const std::regex CoordinateMove("[a-h][1-8][a-h][1-8][qrbn]?");
const std::regex ThinkingLine("(\\d+) (-?\\d+) (\\d+) (\\d+) +(\\S.*)");

void MakeMove(ChessBoard& board, Move move) {
    UnmoveInfo info;
    if (board.WhiteToMove()) board.MakeWhiteMove(move, info, true, true);
    else board.MakeBlackMove(move, info, true, true);
}

// The position the GUI shows: where its game started and the moves since.
class GuiBoard {
public:
    GuiBoard() { SetUp(InitialFen); }
    bool SetUp(const std::string& fen) {
        std::string error;
        auto fresh = std::make_unique<ChessBoard>();
        if (!SetBoardFromFen(*fresh, fen, error)) return false;
        start = fen;
        moves.clear();
        board = std::move(fresh);
        return true;
    }
    void Play(Move move) {
        MakeMove(*board, move);
        moves.push_back(move);
    }
    bool TakeBack(std::size_t plies) {
        if (plies > moves.size()) return false;
        moves.resize(moves.size() - plies);
        std::string error;
        board = std::make_unique<ChessBoard>();
        SetBoardFromFen(*board, start, error);
        for (const Move move : moves) MakeMove(*board, move);
        return true;
    }
    ChessBoard& Board() { return *board; }

private:
    std::unique_ptr<ChessBoard> board;
    std::string start;
    std::vector<Move> moves;
};

class GuiReplayTest : public EngineDirTest {
protected:
    GuiReplayTest() : EngineDirTest("gui-replay") {}

    // Replays one session file; the first failure ends it.
    void Replay(const char* name) {
        std::ifstream file(std::filesystem::path(TOLVANE_SOURCE_DIR) / "tests/transcripts/gui_sessions" / name);
        ASSERT_TRUE(file) << name;
        EngineSession engine(dir);
        GuiBoard gui;
        int syncs = 0;
        std::string entry;
        for (int number = 1; std::getline(file, entry); ++number) {
            SCOPED_TRACE(std::string(name) + ":" + std::to_string(number) + ": " + entry);
            if (entry.empty() || entry[0] == '#') continue;
            const std::string text = entry.substr(std::min<std::size_t>(2, entry.size()));
            if (entry[0] == '<') {
                engine.Send(text + "\n");
                Follow(gui, text);
            } else if (entry[0] == '=') {
                ASSERT_EQ(text.substr(0, 4), "fen ");
                ASSERT_TRUE(gui.SetUp(text.substr(4))) << "bad position in the session file";
            } else if (text == "move") {
                AnswerMove(engine, gui);
            } else if (text.rfind("pong ", 0) == 0) {
                Expect(engine, [&](const std::string& line) { return line == text; });
            } else if (text == "thinking") {
                Expect(engine, [](const std::string& line) {
                    std::smatch m;
                    return std::regex_match(line, m, ThinkingLine) && std::stoll(m[4]) > 0;
                });
            } else if (text.rfind("feature ", 0) == 0) {
                Features(engine, text.substr(8));
            } else if (text == "no move yet") {
                const std::string ping = "ping " + std::to_string(9000 + ++syncs);
                engine.Send(ping + "\n");
                Expect(engine, [&](const std::string& line) { return line == "pong" + ping.substr(4); });
            } else {
                FAIL() << "unknown entry in the session file";
            }
            if (HasFatalFailure()) return;
        }
        engine.Finish();
        // Whatever came after the last answer the GUI waited for.
        const std::string rest = engine.Output().substr(cursor);
        EXPECT_FALSE(std::regex_search(rest, std::regex("(^|\n)move "))) << "a move nothing asked for:\n" << rest;
    }

private:
    // Keeps the GUI's board in step with what the GUI itself sent.
    void Follow(GuiBoard& gui, const std::string& line) {
        if (std::regex_match(line, CoordinateMove)) {
            Move move;
            ASSERT_TRUE(FindCoordinateMove(gui.Board(), line.c_str(), move))
                << "the GUI's move is not legal where the replay is: the engine's reply left the recorded game";
            gui.Play(move);
        } else if (line.rfind("setboard ", 0) == 0) {
            ASSERT_TRUE(gui.SetUp(line.substr(9)));
        } else if (line == "new") {
            gui.SetUp(InitialFen);
        } else if (line == "undo" || line == "remove") {
            ASSERT_TRUE(gui.TakeBack(line == "undo" ? 1 : 2)) << "a take-back past the start";
        }
    }

    // The engine's next output line; false on timeout or end of output.
    bool NextLine(EngineSession& engine, std::string& line) {
        std::size_t end;
        if (!engine.WaitFor("\n", cursor, &end)) return false;
        line = engine.Output().substr(cursor, end - 1 - cursor);
        cursor = end;
        return true;
    }

    // Reads up to the first line that `wanted` accepts; a move line on the way fails.
    template <typename Accept>
    void Expect(EngineSession& engine, Accept wanted) {
        for (std::string line;;) {
            ASSERT_TRUE(NextLine(engine, line)) << "no such line; the engine said:\n" << Unread(engine);
            if (wanted(line)) return;
            ASSERT_NE(line.rfind("move ", 0), 0u) << "a move nothing asked for: " << line;
        }
    }

    void AnswerMove(EngineSession& engine, GuiBoard& gui) {
        std::string line;
        do {
            ASSERT_TRUE(NextLine(engine, line)) << "no move; the engine said:\n" << Unread(engine);
        } while (line.rfind("move ", 0) != 0);
        const std::string text = line.substr(5);
        EXPECT_TRUE(std::regex_match(text, CoordinateMove)) << "not in coordinates: " << line;
        Move move;
        ASSERT_TRUE(FindMoveByText(gui.Board(), text, move)) << "not legal in the GUI's position: " << line;
        gui.Play(move);
    }

    void Features(EngineSession& engine, const std::string& words) {
        std::string offered;
        Expect(engine, [&](const std::string& line) {
            if (line.rfind("feature ", 0) != 0) return false;
            offered += line.substr(7) + " ";
            return line.find(" done=1") != std::string::npos;
        });
        std::istringstream list(words);
        for (std::string word; list >> word;)
            EXPECT_NE(offered.find(" " + word + " "), std::string::npos) << word << " not offered: " << offered;
    }

    std::string Unread(const EngineSession& engine) const { return engine.Output().substr(cursor); }

    std::size_t cursor = 0;
};

TEST_F(GuiReplayTest, PyChessWithItsBookOff) { Replay("pychess_book_off.txt"); }
TEST_F(GuiReplayTest, PyChessSetsUpItsBookPositionsWithEdit) { Replay("pychess_book_on.txt"); }
TEST_F(GuiReplayTest, GnomeChessSendsGoAfterEachMove) { Replay("gnome_chess_game.txt"); }
TEST_F(GuiReplayTest, ChessXSearchesEachPositionItSetsUp) { Replay("chessx_analysis.txt"); }
TEST_F(GuiReplayTest, ScidAnalysesEachPositionItSetsUp) { Replay("scid_analysis.txt"); }
TEST_F(GuiReplayTest, XboardLoadsAPositionFile) { Replay("xboard_load_position.txt"); }
TEST_F(GuiReplayTest, XboardLoadsAGameFile) { Replay("xboard_load_game.txt"); }
TEST_F(GuiReplayTest, XboardTakesBackAMovePair) { Replay("xboard_take_back.txt"); }

}  // namespace
