#include <gtest/gtest.h>

#include <cstring>

#include "ui/chess_game.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

class ConsoleOutputTest : public FrontEndTest {
protected:
    Console console;
    ChessUI_stdio ui{console.in, console.out};
    ChessBoard board;

    void Show(const std::string& text, std::int32_t timeSpent = 0) {
        const Move move = Legal(board, text);
        ui.ShowMove(board, move, timeSpent);
        MakeMove(board, move);
    }
};

TEST_F(ConsoleOutputTest, StatisticsLineForEveryMoveAndMoveLineForTheEngines) {
    Show("e2e4", 250);
    EXPECT_EQ(console.Output(), "\n0 0 0.00 0 ") << "a human move: statistics only";
    ui.SearchStatistics(300, 12345, 1, 2, 3, nullptr, nullptr);
    Show("e7e5", 400);
    Show("g1f3");
    EXPECT_EQ(console.Output(), "\n0 0 0.00 0 \n0 0 2.50 12345 \n\nmove e7-e5\n\n\n0 0 4.00 12345 ");
    EXPECT_EQ(ReadFile("gamelog.txt"), "   1. e2-e4               e7-e5\n   2. Ng1-f3              ");
}

TEST_F(ConsoleOutputTest, ThinkingLinesOnePerDeeperLevel) {
    ui.postThinking = true;
    Move e4 = Legal(board, "e2e4"), d4 = Legal(board, "d2d4");
    e4.score = 15;
    d4.score = -7;
    ui.SearchStatistics(0, 999, 0, 0, 0, nullptr, nullptr);
    ui.RootMoveNotice(board, e4, 2);
    ui.BestMoveNotice(board, d4, 2);
    ui.RootMoveNotice(board, d4, 3);
    ui.RootMoveNotice(board, e4, 6);
    // The next search starts again at level 2: silent until it passes it.
    ui.RootMoveNotice(board, e4, 2);
    ui.BestMoveNotice(board, d4, 3);
    EXPECT_EQ(console.Output(), "\n2 15 0.00 999 e2-e4 \n3 -7 0.00 999 d2-d4 \n6 15 0.00 999 e2-e4 "
                                "\n3 -7 0.00 999 d2-d4 ");
    EXPECT_EQ(consoleReport.reportDepth, 3);
    EXPECT_EQ(consoleReport.reportScore, -7);

    // Off: nothing printed and the figures stay for the statistics line.
    ui.postThinking = false;
    ui.RootMoveNotice(board, e4, 9);
    Show("d2d4");
    EXPECT_EQ(console.Output().substr(console.Output().rfind('\n')), "\n3 -7 0.00 999 ");
}

TEST_F(ConsoleOutputTest, RootNoticesRestartTheGameLog) {
    Show("e2e4");
    ASSERT_TRUE(Exists("gamelog.txt"));
    ui.RootMoveNotice(board, Legal(board, "e7e5"), 2);  // also with thinking off
    EXPECT_FALSE(Exists("gamelog.txt"));
    Show("e7e5");
    EXPECT_EQ(ReadFile("gamelog.txt"), "e7-e5\n");
    ui.BestMoveNotice(board, Legal(board, "g1f3"), 2);
    EXPECT_FALSE(Exists("gamelog.txt"));
    Show("g1f3");
    ui.BestPathNotice(board, BestPath{});
    EXPECT_FALSE(Exists("gamelog.txt"));
}

TEST_F(ConsoleOutputTest, MoveNumbersCountOnAcrossGames) {
    Show("e2e4");
    Show("e7e5");
    ChessUI_stdio next(console.in, console.out);  // a new interface starts a new log
    EXPECT_FALSE(Exists("gamelog.txt"));
    ChessBoard fresh;
    Move move = Legal(fresh, "d2d4");
    next.ShowMove(fresh, move, 0);
    EXPECT_EQ(ReadFile("gamelog.txt"), "   2. d2-d4               ");
}

TEST_F(ConsoleOutputTest, CapturingPromotionLeavesOutTheCapturedPieceOnlyForTheGui) {
    FromFen(board, "3r3k/4P3/8/8/8/8/8/K7 w - - 0 1");
    winboard.engineIsWhite = true;
    Show("e7d8q");
    EXPECT_NE(console.Output().find("\nmove e7xd8Q+\n"), std::string::npos) << console.Output();
    EXPECT_EQ(ReadFile("gamelog.txt"), "   1. e7xRd8Q+            ");

    char text[24];
    const struct {
        int dest;
        const char* before;
        const char* after;
    } cases[] = {
        {SpecialPromoteCaptureEast + 4, "g7xBh8N mate", "g7xh8N mate"},
        {SpecialPromoteCaptureWest + 1, "b2xNa1Q", "b2xa1Q"},
        {SpecialPromote + 4, "e7-e8Q", "e7-e8Q"},
        {MakeSquare(3, 4), "e4xd5", "e4xd5"},
        {SpecialCastleKingside, "O-O+", "O-O+"},
    };
    for (const auto& c : cases) {
        GuiMoveText(Move{0, std::uint8_t(c.dest), 0}, c.before, text, sizeof text);
        EXPECT_STREQ(text, c.after);
    }
}

TEST_F(ConsoleOutputTest, GameLogThatCannotBeOpenedIsOnlyAWarning) {
    std::filesystem::create_directory("gamelog.txt");
    ::testing::internal::CaptureStderr();
    Show("e2e4");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "*** Warning:  Cannot append to file 'gamelog.txt'\n");
    EXPECT_EQ(board.GetCurrentPlyNumber(), 1);
    EXPECT_EQ(console.Output(), "\n0 0 0.00 0 ");
}

TEST_F(ConsoleOutputTest, ResultsAndMessages) {
    ui.AnnounceResult(Draw);
    ui.AnnounceResult(WhiteWins);
    ui.AnnounceResult(BlackWins);
    ui.AnnounceResult(3);
    ui.ShowMessage("opening book move");
    ui.MateNotice(3);
    ui.AnnounceSurrender(WhiteSide, 0);
    ui.ChoiceNotice(board, Legal(board, "e2e4"));
    EXPECT_EQ(console.Output(),
              "Game over.\ngame is a draw\nWhite wins.\ncomputer mates\nBlack wins.\ncomputer mates\n"
              "The game is over, and I don't know why!\n* {Game unfinished}\nopening book move\nMate in 3\n");
}

TEST_F(ConsoleOutputTest, EndOfGameLinesAfterTheLastMove) {
    struct Case {
        const char* fen;
        std::vector<std::string> white, black;
        const char* ending;
    };
    const Case cases[] = {
        {InitialFen, {"f2f3", "g2g4"}, {"e7e5", "d8h4"}, "move Q-h4 mate\n\nBlack wins.\ncomputer mates\n"},
        {"7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", {"f1f7"}, {}, "move Q-f7 stale\n\nGame over.\ngame is a draw\n"},
        {InitialFen, {"g1f3", "f3g1", "g1f3", "f3g1"}, {"g8f6", "f6g8", "g8f6", "f6g8"},
         "move Nf6-g8\n\nGame over.\ngame is a draw\n"},
    };
    for (const Case& c : cases) {
        Console out;
        ChessUI_stdio gameUi(out.in, out.out);
        ChessBoard game;
        FromFen(game, c.fen);
        winboard.engineIsWhite = winboard.engineIsBlack = true;  // every move gets its move line
        ChessGame(game, gameUi, new ScriptedPlayer(gameUi, c.white), new ScriptedPlayer(gameUi, c.black)).RunGame();
        const std::string text = out.Output();
        ASSERT_GE(text.size(), std::strlen(c.ending));
        EXPECT_EQ(text.substr(text.size() - std::strlen(c.ending)), c.ending) << text;
    }
}

}  // namespace
