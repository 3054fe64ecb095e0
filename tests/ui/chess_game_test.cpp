#include "ui/chess_game.h"

#include <gtest/gtest.h>

#include "ui/game_file.h"
#include "ui/human_player.h"
#include "ui/silent_ui.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

// Notes every call of the driver, with the position the interface sees.
class RecordingUI : public SilentUI {
public:
    void AnnounceResult(GameResult result) override { calls.push_back("result " + std::to_string(result)); }
    void AnnounceSurrender(SideCode side, int code) override {
        calls.push_back("surrender " + std::to_string(side) + " " + std::to_string(code));
    }
    void ShowMove(ChessBoard& board, Move move, std::int32_t timeSpent) override {
        char text[24];
        FormatChessMove(board, move, text);  // must be the position before the move
        calls.push_back(std::string("show ") + text + " " + std::to_string(timeSpent));
    }
    std::vector<std::string> calls;
};

class ChessGameTest : public FrontEndTest {
protected:
    // Plays the two scripts from the position and returns the driver's calls
    // and the players' notices, in order.
    std::vector<std::string> Run(const std::vector<std::string>& white,
                                 const std::vector<std::string>& black, const char* fen = InitialFen) {
        FromFen(board, fen);
        ChessGame game(board, ui, new ScriptedPlayer(white, &ui.calls),
                       new ScriptedPlayer(black, &ui.calls), gameRecord);
        game.RunGame();
        return ui.calls;
    }
    ChessBoard board;
    RecordingUI ui;
};

TEST_F(ChessGameTest, WhiteMatedEndsWithBlacksWin) {
    // Fool's mate: White is mated.
    EXPECT_EQ(Run({"f2f3", "g2g4"}, {"e7e5", "d8h4"}),
              (std::vector<std::string>{"show f2-f3 250", "show e7-e5 250", "show g2-g4 250",
                                        "show Q-h4 mate 250", "game ended", "result 2"}));
    EXPECT_EQ(recorded, std::vector<GameResult>{BlackWins});
}

TEST_F(ChessGameTest, BlackMatedGivesWhiteTheWin) {
    Run({"h5f7"}, {}, "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 0 1");
    EXPECT_EQ(ui.calls.back(), "result 1");
    EXPECT_EQ(recorded, std::vector<GameResult>{WhiteWins});
}

TEST_F(ChessGameTest, StalemateIsADraw) {
    Run({}, {}, "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"game ended", "result 0"}));
    EXPECT_EQ(recorded, std::vector<GameResult>{Draw});
}

// The driver ends a game only on a draw the GUI accepts as a claim: a lone
// minor piece cannot mate, but knight against bishop is played on (here Black
// has no move in its script and gives up).
TEST_F(ChessGameTest, OnlyClaimableMaterialDrawsEndTheGame) {
    Run({"e1d2"}, {}, "8/8/8/8/8/5k2/3p4/4K1B1 w - - 0 1");
    EXPECT_EQ(ui.calls.back(), "result 0");
    ui.calls.clear();
    Run({"e1d2"}, {}, "8/8/8/8/8/5k2/3p4/4KNb1 w - - 0 1");
    EXPECT_EQ(ui.calls.back(), "surrender 2 0");
}

TEST_F(ChessGameTest, RepetitionIsFoundBeforeTheNextPlayerIsAsked) {
    // The third occurrence of the start position arises with Black's last move;
    // White has moves left in its script but is never asked.
    Run({"g1f3", "f3g1", "g1f3", "f3g1", "e2e4"}, {"g8f6", "f6g8", "g8f6", "f6g8"});
    ASSERT_GE(ui.calls.size(), 2u);
    EXPECT_EQ(ui.calls[ui.calls.size() - 2], "game ended");
    EXPECT_EQ(ui.calls.back(), "result 0");
    EXPECT_EQ(std::count(ui.calls.begin(), ui.calls.end(), "show e2-e4 250"), 0);
}

TEST_F(ChessGameTest, DrawTestRunsOnlyAfterAMove) {
    // Bare kings are a draw by material, but before the first move nobody is stopped.
    Run({}, {}, "8/8/8/4k3/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"opponent resigned", "surrender 1 0"}));
    ui.calls.clear();
    Run({"e1d1"}, {"e5d5"}, "8/8/8/4k3/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"show K-d1 250", "game ended", "result 0"}));
}

TEST_F(ChessGameTest, GivingUpAtTheFirstTurnRecordsTheOpponentsWin) {
    Run({}, {});
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"opponent resigned", "surrender 1 0"}));
    EXPECT_EQ(recorded, std::vector<GameResult>{BlackWins});
    ui.calls.clear();
    recorded.clear();
    Run({"e2e4"}, {});
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"show e2-e4 250", "opponent resigned", "surrender 2 0"}));
    EXPECT_EQ(recorded, std::vector<GameResult>{WhiteWins});
}

TEST_F(ChessGameTest, NullMoveAsksTheSamePlayerAgainAfterRewritingTheAutoSave) {
    FromFen(board, InitialFen);
    // Counts the rewrites: the file is removed by the player and is back before its next turn.
    struct Watcher : ScriptedPlayer {
        using ScriptedPlayer::ScriptedPlayer;
        bool ChooseMove(ChessBoard& b, Move& m, std::int32_t& t) override {
            if (std::filesystem::exists("chess.gam")) ++rewrites;
            std::filesystem::remove("chess.gam");
            return ScriptedPlayer::ChooseMove(b, m, t);
        }
        int rewrites = 0;
    };
    auto* white = new Watcher({"null", "null", "e2e4"});
    ChessGame game(board, ui, white, new ScriptedPlayer({}), gameRecord);
    ASSERT_TRUE(game.SetAutoSaveFile("chess.gam"));
    game.RunGame();
    EXPECT_EQ(white->rewrites, 3);
    EXPECT_EQ(ui.calls.front(), "show e2-e4 250");
    EXPECT_EQ(board.GetCurrentPlyNumber(), 1);
}

// The GUI may begin another game under the running one: the driver asks
// after each turn that played nothing, and returns with no result announced
// or recorded once the game is called off.
TEST_F(ChessGameTest, ACalledOffGameReturnsWithoutAResult) {
    FromFen(board, InitialFen);
    ChessGame game(board, ui, new ScriptedPlayer({"null", "e2e4", "null", "d2d4"}, &ui.calls),
                   new ScriptedPlayer({"e7e5"}, &ui.calls), gameRecord);
    int asked = 0;
    game.SetCalledOff([&asked] { return ++asked == 2; });
    game.RunGame();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"show e2-e4 250", "show e7-e5 250"}));
    EXPECT_EQ(board.GetCurrentPlyNumber(), 2);
    EXPECT_TRUE(recorded.empty());
}

// The human side's lines as the GUI or a user sends them, against a player
// that answers e2-e4 with e7-e5 and then waits: each game is recorded once.
TEST_F(ChessGameTest, EachEndingFromTheCommandLoopIsRecordedOnce) {
    struct Case {
        const char* lines;
        std::vector<GameResult> recorded;
    };
    const Case cases[] = {
        {"e2e4\nquit\n", {BlackWins}},  // the human side gives up
        {"e2e4\nexit\n", {BlackWins}},
        {"e2e4\n", {BlackWins}},         // the end of input
        {"e2e4\nresign\nquit\n", {BlackWins}},
        {"e2e4\niwin\n", {WhiteWins}},
        {"e2e4\nresult 1-0 {Black resigns}\nquit\n", {WhiteWins}},
        {"e2e4\nresult 0-1 {White lost on time}\nexit\n", {BlackWins}},
        {"e2e4\nresult 1/2-1/2 {Xboard adjudication: long game}\nquit\n", {Draw}},
        {"e2e4\nresult * {Game aborted}\n", {Draw}},
        // The result line ends the game: a move after it is no move of it.
        {"e2e4\nresult 1-0 {Black resigns}\nd2d4\nquit\n", {WhiteWins}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        Console console(c.lines);
        ChessUI_stdio stdio(console.in, console.out);
        recorded.clear();
        FromFen(board, InitialFen);
        ChessGame game(board, stdio, new HumanChessPlayer(stdio), new ScriptedPlayer({"e7e5", "d7d5"}),
                       stdio.record);
        game.RunGame();
        EXPECT_EQ(recorded, c.recorded);
    }
}

TEST_F(ChessGameTest, AGameThatEndedOnTheBoardIgnoresTheGuisResultAndQuit) {
    // Black mates, then the GUI's result and quit reach the command loop,
    // which waits for the next game.
    Console console("result 0-1 {Black mates}\nquit\n");
    ChessUI_stdio stdio(console.in, console.out);
    FromFen(board, InitialFen);
    ChessGame(board, stdio, new ScriptedPlayer({"f2f3", "g2g4"}), new ScriptedPlayer({"e7e5", "d8h4"}),
              stdio.record)
        .RunGame();
    EXPECT_NE(console.Output().find("Black wins.\ncomputer mates\n"), std::string::npos);
    EXPECT_FALSE(stdio.AwaitNextGame(board)) << "quit";
    EXPECT_TRUE(stdio.record.Settled());
    EXPECT_EQ(recorded, std::vector<GameResult>{BlackWins});
}

TEST_F(ChessGameTest, MissingPlayerIsFatal) {
    FromFen(board, InitialFen);
    ChessGame game(board, ui, new ScriptedPlayer({}), nullptr, gameRecord);
    EXPECT_EXIT(game.RunGame(), ::testing::ExitedWithCode(1),
                "Fatal chess error: Chess player\\(s\\) not initialized!");
}

}  // namespace
