// Games far longer than the board's move history, and games nested a hundred
// deep: nothing may overflow, and every move must still be written right.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/notation.h"
#include "engine_session.h"
#include "hardening_support.h"
#include "search/computer_player.h"
#include "ui/chess_game.h"
#include "ui/ui_test_support.h"

namespace {

using namespace ui_test;
using hardening::MoveLines;

std::vector<std::string> Repeat(const std::vector<std::string>& cycle, int count) {
    std::vector<std::string> moves;
    for (int i = 0; i < count; ++i) moves.push_back(cycle[i % cycle.size()]);
    return moves;
}

using LongGameTest = FrontEndTest;

// King, bishop and knight against a bare king is never a draw by rule, so the
// two sides can shuffle for as long as they like: 1600 plies, 100 past the
// end of the history. The game log, the "move" lines and the auto-save file
// must still be right, and a search at that ply must leave the board as it
// found it.
TEST_F(LongGameTest, SixteenHundredPliesPastTheFullHistory) {
    constexpr int Plies = 1600;
    ChessBoard board;
    FromFen(board, "4k3/8/8/8/8/8/8/1B2K1N1 w - - 0 1");
    Console console;
    ChessUI_stdio ui(console.in, console.out);
    ChessGame game(board, ui, new ScriptedPlayer(Repeat({"g1f3", "f3g1"}, Plies / 2)),
                   new ScriptedPlayer(Repeat({"e8d8", "d8e8"}, Plies / 2)), ui.record);
    ASSERT_TRUE(game.SetAutoSaveFile("chess.gam"));
    game.RunGame();
    ASSERT_EQ(board.GetCurrentPlyNumber(), Plies);

    std::string expectedLog, expectedMoves;
    char line[64];
    for (int move = 1; move <= Plies / 2; ++move) {
        const bool out = move % 2 == 1;
        std::snprintf(line, sizeof line, "%4u. %-20s%s\n", unsigned(move), out ? "N-f3" : "N-g1", out ? "K-d8" : "K-e8");
        expectedLog += line;
    }
    EXPECT_EQ(ReadFile("gamelog.txt"), expectedLog);
    const std::vector<std::string> announced = MoveLines(console.Output());
    ASSERT_EQ(announced.size(), std::size_t(Plies / 2));
    for (int i = 0; i < Plies / 2; ++i) ASSERT_EQ(announced[i], i % 2 == 0 ? "e8d8" : "d8e8") << i;

    // Four bytes a ply; the plies the history cannot hold are written as zeros.
    const std::string saved = ReadFile("chess.gam");
    ASSERT_EQ(saved.size(), std::size_t(4 * Plies));
    const unsigned char firstFour[][2] = {{32, 55}, {114, 113}, {55, 32}, {113, 114}};  // g1-f3 e8-d8 f3-g1 d8-e8
    for (int ply = 0; ply < Plies; ++ply) {
        const unsigned char* record = reinterpret_cast<const unsigned char*>(saved.data()) + 4 * ply;
        if (ply < MaxGameHistory) {
            ASSERT_EQ(record[0], firstFour[ply % 4][0]) << ply;
            ASSERT_EQ(record[1], firstFour[ply % 4][1]) << ply;
        } else {
            ASSERT_EQ(record[0] | record[1] | record[2] | record[3], 0) << ply;
        }
    }

    ComputerChessPlayer computer(ui);
    SearchLimits limits;
    limits.depth = 3;
    computer.SetLimits(limits);
    const ChessBoard before(board);
    Move chosen;
    std::int32_t spent = 0;
    ASSERT_TRUE(computer.ChooseMove(board, chosen, spent));
    EXPECT_TRUE(board.IsSamePosition(before));
    EXPECT_EQ(board.hashCode, before.hashCode);
    EXPECT_EQ(board.GetCurrentPlyNumber(), Plies);
    MoveList legal;
    board.GenWhiteMoves(legal);
    EXPECT_TRUE(MoveListContains(legal, chosen));
}

class NestedGamesTest : public ::testing::Test {
protected:
    NestedGamesTest() {
        char pattern[] = "/tmp/tolvane-nested-XXXXXX";
        dir = ::mkdtemp(pattern);
    }
    ~NestedGamesTest() override {
        std::filesystem::remove_all(dir);
        std::filesystem::remove(dir.string() + ".stderr");
    }
    std::filesystem::path dir;
};

// 110 games in one process, each begun by "new" and "white" once the move of
// the game before is out (a "new" during the engine's search abandons its
// move): every engine move is an opening move written right, and the last
// game goes on with a reply.
TEST_F(NestedGamesTest, HundredAndTenGamesInOneProcess) {
    constexpr int Depth = 110;
    EngineSession engine(dir);
    engine.Send("sd 1\n");
    std::size_t from = 0;
    for (int i = 0; i < Depth; ++i) {
        engine.Send("new\nwhite\n");
        ASSERT_TRUE(engine.WaitFor("\nmove ", from, &from)) << i << engine.Output();
        ASSERT_TRUE(engine.WaitFor("\n", from, &from)) << i;
    }
    engine.Send("e7e5\n");
    ASSERT_TRUE(engine.WaitFor("\nmove ", from, &from)) << engine.Output();
    engine.Send("quit\n");
    ASSERT_EQ(engine.Finish(), 0);
    EXPECT_EQ(engine.ErrorOutput(), "");
    const std::vector<std::string> moves = MoveLines(engine.Output());
    ASSERT_EQ(moves.size(), std::size_t(Depth + 1));

    ChessBoard initial;
    std::set<std::string> openings;
    MoveList legal;
    initial.GenWhiteMoves(legal);
    for (int i = 0; i < legal.num; ++i) {
        char text[8];
        FormatCoordinateMove(legal.m[i], true, text);
        openings.insert(text);
    }
    for (int i = 0; i < Depth; ++i) EXPECT_EQ(openings.count(moves[i]), 1u) << i << ": " << moves[i];

    // The deepest game: its opening move, e7-e5, and the engine's reply.
    ChessBoard deepest;
    Move move;
    for (const std::string& text : {moves[Depth - 1], std::string("e7-e5"), moves[Depth]}) {
        ASSERT_TRUE(FindMoveByText(deepest, text, move)) << text;
        MakeMove(deepest, move);
    }
}

}  // namespace
