#include <gtest/gtest.h>

#include <cstring>

#include "search/computer_player.h"
#include "ui/chess_game.h"
#include "ui/silent_ui.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

class ConsoleOutputTest : public FrontEndTest {
protected:
    Console console;
    ChessUI_stdio ui{console.in, console.out};
    ChessBoard board;
    ChessBoard afterE4 = [] {
        ChessBoard b;
        MakeMove(b, Legal(b, "e2e4"));
        return b;
    }();

    void Show(const std::string& text, std::int32_t timeSpent = 0) {
        const Move move = Legal(board, text);
        // Must come before MakeMove, because the move text is formed from the position before the
        // move.
        ui.ShowMove(board, move, timeSpent);
        MakeMove(board, move);
    }
};

TEST_F(ConsoleOutputTest, StatisticsLineForEveryMoveAndMoveLineForTheEngines) {
    Show("e2e4", 250);
    EXPECT_EQ(console.Output(), "\n0 0 0 0 ") << "a human move: statistics only";
    SearchResult searched;
    searched.nodes = 12345;
    searched.milliseconds = 3000;
    ui.StatisticsNotice(searched);
    Show("e7e5", 400);
    Show("g1f3");
    EXPECT_EQ(console.Output(), "\n0 0 0 0 \n0 0 250 12345 \n\nmove e7e5\n\n\n0 0 400 12345 ");
    EXPECT_EQ(ReadFile("gamelog.txt"), "   1. e2-e4               e7-e5\n   2. Ng1-f3              ");
}

// A thinking line for each new best move, with the line that follows it:
// level, score for the side to move, centiseconds, nodes, coordinates.
TEST_F(ConsoleOutputTest, ThinkingLinesForEachNewBestMove) {
    ui.postThinking = true;
    Move e4 = Legal(board, "e2e4"), d4 = Legal(board, "d2d4");
    e4.score = 15;
    d4.score = -7;
    BestPath line;
    line.depth = 1;
    line.m[0] = e4;
    line.m[1] = Legal(afterE4, "e7e5");
    SearchResult last;
    last.nodes = 999;
    ui.StatisticsNotice(last);
    // The lines count the nodes of the search that is running.
    SilentReporter quiet;
    ComputerChessPlayer engine(quiet);
    SearchLimits limits;
    limits.depth = 1;
    const std::string nodes = std::to_string(engine.Search(board, limits).nodes);
    ui.ThinkingNotice(true, engine.Progress());
    ui.RootMoveNotice(board, e4, 2);
    ui.BestMoveNotice(board, e4, 2);
    ui.BestPathNotice(board, line);
    ui.RootMoveNotice(board, d4, 2);
    ui.BestMoveNotice(board, d4, 3);  // its line found no room: the move alone
    ui.ThinkingNotice(false, engine.Progress());
    EXPECT_EQ(console.Output(), "\n2 15 0 " + nodes + " e2e4 e7e5\n\n3 -7 0 " + nodes + " d2d4\n");
    EXPECT_EQ(ui.report.reportDepth, 3);
    EXPECT_EQ(ui.report.reportScore, -7);

    // Off: nothing printed and the figures stay for the statistics line.
    ui.postThinking = false;
    ui.BestMoveNotice(board, e4, 9);
    ui.ThinkingNotice(false, engine.Progress());
    Show("d2d4");
    EXPECT_EQ(console.Output().substr(console.Output().rfind('\n')), "\n3 -7 0 999 ");
}

// Scores are the side to move's; mates count moves from 100000.
TEST_F(ConsoleOutputTest, ThinkingScores) {
    const struct {
        Score white;
        bool whiteToMove;
        int shown;
    } cases[] = {
        {35, true, 35},          {35, false, -35},        {-29000, true, -29000},
        {WhiteWinScore - 10, true, 100001},                 // mates with its own move
        {WhiteWinScore - 30, true, 100002},                 // its move, a reply, the mate
        {Score(-(WhiteWinScore - 20)), true, -100001},      // mated after one move of its own
        {Score(-(WhiteWinScore - 10)), false, 100001},
    };
    for (const auto& c : cases) EXPECT_EQ(ThinkingScore(c.white, c.whiteToMove), c.shown) << c.white;
}

TEST_F(ConsoleOutputTest, RootNoticesRestartTheGameLog) {
    Show("e2e4");
    ASSERT_TRUE(Exists("gamelog.txt"));
    ui.RootMoveNotice(board, Legal(board, "e7e5"), 2);  // also with thinking off
    EXPECT_FALSE(Exists("gamelog.txt"));
    Show("e7e5");
    // Black's move normally completes White's numbered line; in a fresh log it stands alone
    // without a number.
    EXPECT_EQ(ReadFile("gamelog.txt"), "e7-e5\n");
    ui.BestMoveNotice(board, Legal(board, "g1f3"), 2);
    EXPECT_FALSE(Exists("gamelog.txt"));
    Show("g1f3");
    ui.BestPathNotice(board, BestPath{});
    EXPECT_FALSE(Exists("gamelog.txt"));
}

// One interface serves every game of the process: the GUI's "new" starts a
// new log, whose moves are numbered on from the last game's.
TEST_F(ConsoleOutputTest, MoveNumbersCountOnAcrossGames) {
    Console gui("new\n");
    ChessUI_stdio games(gui.in, gui.out);
    for (const char* text : {"e2e4", "e7e5"}) {
        const Move move = Legal(board, text);
        games.ShowMove(board, move, 0);
        MakeMove(board, move);
    }
    int source = -1, dest = -1;
    ASSERT_TRUE(games.InputMove(board, source, dest));
    EXPECT_TRUE(games.settings.nextGame);
    EXPECT_FALSE(Exists("gamelog.txt"));
    games.ShowMove(board, Legal(board, "d2d4"), 0);
    EXPECT_EQ(ReadFile("gamelog.txt"), "   2. d2-d4               ");
}

// The GUI gets coordinates; the game log keeps the engine's own text.
TEST_F(ConsoleOutputTest, MoveLineInCoordinatesGameLogInMoveText) {
    const struct {
        const char* fen;
        const char* move;
        const char* line;
        const char* log;
    } cases[] = {
        {"3r3k/4P3/8/8/8/8/8/K7 w - - 0 1", "e7d8q", "e7d8q", "   1. e7xRd8Q+            "},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", "e1g1", "   1. O-O                 "},
        {"4k3/8/8/3r4/8/8/8/K7 b - - 0 1", "d5d2", "d5d2", "R-d2\n"},
        {"k7/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8n", "e7e8n", "   1. e7-e8N              "},
    };
    for (const auto& c : cases) {
        Console each;
        ChessUI_stdio gui(each.in, each.out);
        FromFen(board, c.fen);
        gui.settings.engineIsWhite = gui.settings.engineIsBlack = true;
        const Move move = Legal(board, c.move);
        gui.ShowMove(board, move, 0);
        EXPECT_NE(each.Output().find(std::string("\n\nmove ") + c.line + "\n\n"), std::string::npos) << each.Output();
        EXPECT_EQ(ReadFile("gamelog.txt"), c.log);
    }
}

TEST_F(ConsoleOutputTest, GameLogThatCannotBeOpenedIsOnlyAWarning) {
    std::filesystem::create_directory("gamelog.txt");
    ::testing::internal::CaptureStderr();
    Show("e2e4");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "*** Warning:  Cannot append to file 'gamelog.txt'\n");
    EXPECT_EQ(board.GetCurrentPlyNumber(), 1);
    EXPECT_EQ(console.Output(), "\n0 0 0 0 ");
}

TEST_F(ConsoleOutputTest, ResultsAndMessages) {
    ui.AnnounceResult(Draw);
    ui.AnnounceResult(WhiteWins);
    ui.AnnounceResult(BlackWins);
    ui.AnnounceResult(3);
    ui.ShowMessage("opening book move");
    ui.MateNotice(3);
    ui.AnnounceSurrender(WhiteSide, 0);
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
        {InitialFen, {"f2f3", "g2g4"}, {"e7e5", "d8h4"}, "move d8h4\n\nBlack wins.\ncomputer mates\n"},
        {"7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", {"f1f7"}, {}, "move f1f7\n\nGame over.\ngame is a draw\n"},
        {InitialFen, {"g1f3", "f3g1", "g1f3", "f3g1"}, {"g8f6", "f6g8", "g8f6", "f6g8"},
         "move f6g8\n\nGame over.\ngame is a draw\n"},
    };
    for (const Case& c : cases) {
        Console out;
        ChessUI_stdio gameUi(out.in, out.out);
        ChessBoard game;
        FromFen(game, c.fen);
        gameUi.settings.engineIsWhite = gameUi.settings.engineIsBlack = true;  // every move gets its move line
        ChessGame(game, gameUi, new ScriptedPlayer(c.white), new ScriptedPlayer(c.black), gameUi.record)
            .RunGame();
        const std::string text = out.Output();
        ASSERT_GE(text.size(), std::strlen(c.ending));
        EXPECT_EQ(text.substr(text.size() - std::strlen(c.ending)), c.ending) << text;
    }
}

}  // namespace
