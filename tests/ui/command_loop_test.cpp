#include <gtest/gtest.h>

#include <climits>

#include "search/computer_player.h"
#include "ui/human_player.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

using CommandLoopTest = FrontEndTest;

const std::string Feature =
    "feature colors=1 myname=\"Tolvane KZ 1.137 KZ  by Quennick\" time=1 pause=0 variants=\"normal\""
    " sigint=0 sigterm=0 name=1 reuse=0 variant=1 draw=1 ping=1 done=1\n";

// One InputMove call on the script: its result, squares and output.
struct Reply {
    bool result;
    int source = -1, dest = -1;
    std::string output;
};

Reply Input(const std::string& script, ChessBoard& board) {
    Console console(script);
    ChessUI_stdio ui(console.in, console.out);
    Reply reply{};
    reply.result = ui.InputMove(board, reply.source, reply.dest);
    reply.output = console.Output();
    return reply;
}

TEST_F(CommandLoopTest, FeatureLinesAndIgnoredCommandsBeforeAMove) {
    ChessBoard board;
    const Reply r = Input(
        "xboard\n\nprotover 2\naccepted done\nforce\nlevel 40 5 0\nhard\neasy\nrandom\ncomputer\n"
        "otim 100\nname someone\nvariant normal\nvariant\nresult 1-0 {White mates}\nnew\n"
        "hello\nE2E4\ne2e5 and more\n",
        board);
    // The loop hands on any coordinate pair; the player tests legality.
    EXPECT_TRUE(r.result);
    EXPECT_EQ(r.source, MakeSquare(4, 1));
    EXPECT_EQ(r.dest, MakeSquare(4, 4));
    EXPECT_EQ(r.output, "\n\nfeature done=0\n" + Feature);
}

TEST_F(CommandLoopTest, CommandsThatCannotBeFollowedAreRefused) {
    ChessBoard board;
    const Reply r = Input("edit\n#\nPe4\n.\nsetboard 8/8/8/8/8/8/8/K1k5 w - - 0 1\nundo\nremove\nanalyze\n"
                          "usermove e2e4\nEdit\ne2e4\n",
                          board);
    EXPECT_TRUE(r.result);
    EXPECT_EQ(r.dest, MakeSquare(4, 3)) << "the board is unchanged";
    std::string refusals;
    for (const char* word : {"edit", "setboard", "undo", "remove", "analyze", "usermove"})
        refusals += "Error (command not supported): " + std::string(word) + "\n";
    EXPECT_EQ(r.output, "\n\n" + refusals) << "the lines of the board editor are no moves";
}

// A word in the form of a move text that names a square is a move: when no
// single legal move fits it, it is answered as illegal. Other words stay silent.
TEST_F(CommandLoopTest, MoveTextsThatFitNoLegalMove) {
    const std::pair<const char*, bool> cases[] = {
        {"e5", true},     {"N-d2", true},  {"g1-f3", true}, {"Nxe5", true}, {"e4xd5", true},
        {"B-h9", false},  {"Nxp", false},  {"exd5", false}, {"xa2", false}, {"Pa2", false},
        {"Ke1", false},   {"fixed", false}, {"ep", false},   {"-e4", false}, {"e4x", false},
    };
    for (const auto& [word, answered] : cases) {
        ChessBoard board;
        const Reply r = Input(std::string(word) + "\n", board);
        EXPECT_FALSE(r.result) << word;
        EXPECT_EQ(r.output, answered ? "\n\nIllegal move: " + std::string(word) + "\n" : "\n\n") << word;
    }
    // Two knights that reach the same square make the text ambiguous.
    ChessBoard board;
    FromFen(board, "4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1");
    EXPECT_EQ(Input("N-d2\n", board).output, "\n\nIllegal move: N-d2\n");
    EXPECT_TRUE(Input("N-a3\n", board).result);
}

TEST_F(CommandLoopTest, EndsAndNullMove) {
    ChessBoard board;
    EXPECT_FALSE(Input("quit\ne2e4\n", board).result);
    EXPECT_FALSE(Input("exit\n", board).result);
    EXPECT_FALSE(Input("", board).result);
    EXPECT_FALSE(Input("hello\n", board).result);
    const Reply go = Input("go\n", board);
    EXPECT_TRUE(go.result);
    EXPECT_EQ(go.dest, 0);
    EXPECT_EQ(go.output, "\n\n");
    EXPECT_TRUE(recorded.empty());
}

TEST_F(CommandLoopTest, NewResetsTheBoard) {
    ChessBoard board;
    Play(board, "e2e4 e7e5");
    const Reply r = Input("new\ne2e4\n", board);
    EXPECT_TRUE(r.result);
    EXPECT_EQ(board.GetCurrentPlyNumber(), 0);
    EXPECT_TRUE(board.WhiteToMove());
}

TEST_F(CommandLoopTest, ResignAndIwinSettleTheGameForTheSideToMove) {
    struct Case {
        const char* moves;
        const char* command;
        GameResult result;
        const char* output;
    };
    const Case cases[] = {
        {"", "resign", BlackWins, "\n\nresign\n"},
        {"", "iwin", WhiteWins, "\n\n"},
        {"e2e4", "resign", WhiteWins, "\n\nresign\n"},
        {"e2e4", "iwin", BlackWins, "\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moves) + " " + c.command);
        ChessBoard board;
        Play(board, c.moves);
        recorded.clear();
        ResumeGame();
        const Reply r = Input(std::string(c.command) + "\n", board);
        EXPECT_FALSE(r.result);
        EXPECT_EQ(r.output, c.output);
        EXPECT_EQ(recorded, std::vector<GameResult>{c.result});
        EXPECT_TRUE(GameSettled());
        // Said again about the same ending, it adds nothing.
        EXPECT_FALSE(Input(std::string(c.command) + "\n", board).result);
        EXPECT_EQ(recorded, std::vector<GameResult>{c.result});
    }
}

TEST_F(CommandLoopTest, ResultLineSettlesTheGameOnceAndReadsOn) {
    // Built by appending: GCC warns falsely about a literal plus a temporary here.
    std::string longComment(1, '{');
    longComment.append(600, 'x').append(" e2e4 ").append(300, 'y').append(1, '}');
    struct Case {
        std::string lines;
        GameResult result;
    };
    const Case cases[] = {
        {"result 1-0 {Black resigns}\n", WhiteWins},
        {"result 0-1 {White lost on time}\n", BlackWins},
        {"result\t  0-1\n", BlackWins},
        {"result 1/2-1/2 {Xboard adjudication: long game}\n", Draw},
        {"result * {Game aborted}\n", Draw},
        {"result\n", Draw},
        {"result 1-0x\n", Draw},
        {"result {1-0}\n", Draw},
        {"result 1-0 " + longComment + "\n", WhiteWins},
        {std::string("result ").append(300, '1').append(1, '\n'), Draw},
        {"result 0-1 {White resigns}\nresult 1-0 {again}\n", BlackWins},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.substr(0, 40));
        ChessBoard board;
        recorded.clear();
        ResumeGame();
        // Nothing of the result line is taken for a move.
        const Reply r = Input(c.lines + "d2d4\n", board);
        EXPECT_TRUE(r.result);
        EXPECT_EQ(r.source, MakeSquare(3, 1));
        EXPECT_EQ(r.output, "\n\n");
        EXPECT_EQ(recorded, std::vector<GameResult>{c.result});
        EXPECT_TRUE(GameSettled());
    }
}

TEST_F(CommandLoopTest, SideAndThinkingSwitches) {
    ChessBoard board;
    Console console("post\nquit\nnopost\nquit\nblack\nquit\n");
    ChessUI_stdio ui(console.in, console.out);
    int source, dest;
    ui.InputMove(board, source, dest);
    EXPECT_TRUE(ui.postThinking);
    ui.InputMove(board, source, dest);
    EXPECT_FALSE(ui.postThinking);
    winboard.engineIsWhite = true;
    winboard.engineIsBlack = false;
    ui.InputMove(board, source, dest);
    EXPECT_FALSE(winboard.engineIsWhite);
    EXPECT_TRUE(winboard.engineIsBlack);
}

TEST_F(CommandLoopTest, ClockCommandsSetTheNextGamesThinkTime) {
    struct Case {
        const char* script;
        int thinkSeconds, depth, buffer;
        bool depthLimit;
    };
    const Case cases[] = {
        {"st 10", 10, 10000, 10000, false},
        {"st 0", 0, 10000, 0, false},
        // Numbers whose scaled value does not fit saturate.
        {"st 3000000", INT_MAX / 1000, 10000, INT_MAX, false},
        {"st -3000000", INT_MIN / 1000, 10000, INT_MIN, false},
        {"st 99999999999999999999", INT_MAX / 1000, 10000, INT_MAX, false},
        {"time 30000", 4, 5, 300000, false},
        {"time 8000", 4, 5, 80000, false},
        {"time 7999", 5, 7, 79990, false},
        {"time 6000", 5, 7, 60000, false},
        {"time 5999", 6, 6, 59990, false},
        {"time 5000", 6, 6, 50000, false},
        {"time 4000", 6, 6, 40000, false},
        {"time 3999", 5, 6, 39990, false},
        {"time 3001", 5, 6, 30010, false},
        {"time 3000", 5, 5, 30000, false},
        {"time 2001", 5, 5, 20010, false},
        {"time 2000", 5, 4, 20000, false},
        {"time 1500", 5, 4, 15000, false},
        {"time -5", 5, 4, -50, false},
        {"time 999999999999", 4, 5, INT_MAX, false},
        {"sd 4", 1000000, 4, 1000000, true},
        {"sd 0", 1000000, 1, 1000000, true},
        {"sd 5000", 1000000, 99, 1000000, true},
        {"sd 4\nst 2", 2, 10000, 2000, false},
        // Without a number the buffer is scaled once more.
        {"time 300\nst", 3000, 10000, 3000000, false},
        {"time 300000\nst", INT_MAX / 1000, 10000, INT_MAX, false},
        {"st 2\ntime", 5, 4, 20000, false},
        {"st 2\nsd", 1000000, 99, 1000000, true},
        {"st 5000\nst x7", INT_MAX / 1000, 10000, INT_MAX, false},
    };
    for (const Case& c : cases) {
        winboard = WinBoardSettings{};
        ChessBoard board;
        const Reply r = Input(std::string(c.script) + "\nquit\n", board);
        EXPECT_EQ(r.output, "\n\n") << c.script;
        EXPECT_EQ(winboard.pendingThinkSeconds, c.thinkSeconds) << c.script;
        EXPECT_EQ(winboard.pendingSearchDepth, c.depth) << c.script;
        EXPECT_EQ(winboard.numberBuffer, c.buffer) << c.script;
        EXPECT_EQ(winboard.pendingDepthLimit, c.depthLimit) << c.script;
    }
}

TEST_F(CommandLoopTest, LongWordsAndLinesNeverOverflow) {
    ChessBoard board;
    const std::string word79 = "e2e4" + std::string(75, 'z');
    const std::string word80 = "e2e4" + std::string(76, 'z');
    struct Case {
        std::string script;
        bool result;
        const char* output;
    };
    const Case cases[] = {
        {word79 + "\n", true, "\n\n"},                      // the longest word is a move like any
        {word80 + "\n", false, "\n\n"},                     // one more character: ignored
        {word80 + " quit\n" + std::string(5000, 'x') + "\n", false, "\n\n"},
        // A line longer than 255 characters is read in pieces, each taken as a line.
        {std::string(255, 'z') + "xboard\n", false, "\n\nfeature done=0\n"},
        {"xboard\n" + std::string(300, ' ') + "\n", false, "\n\nfeature done=0\n"},
        {"result " + std::string(600, 'r') + " xboard\nquit\n", false, "\n\n"},
        {std::string("xboard\0protover 2\n", 18) + "quit\n", false, "\n\nfeature done=0\n"},
    };
    for (const Case& c : cases) {
        winboard = WinBoardSettings{};
        const Reply r = Input(c.script, board);
        EXPECT_EQ(r.result, c.result) << c.script.substr(0, 40);
        EXPECT_EQ(r.output, c.output) << c.script.substr(0, 40);
    }
}

// Terminals and GUIs send lines of blanks and lone carriage returns; they
// neither repeat the last command nor count as a move.
TEST_F(CommandLoopTest, BlankLinesAreIgnored) {
    for (const char* blank : {"  \t\n", "\r\n", "\r\r\n", " \r \n"}) {
        winboard = WinBoardSettings{};
        ChessBoard board;
        Console console(std::string("st 2\n") + blank + "e2e4\n" + blank + blank + "d2d4\n");
        ChessUI_stdio ui(console.in, console.out);
        int source, dest;
        ASSERT_TRUE(ui.InputMove(board, source, dest));
        EXPECT_EQ(dest, MakeSquare(4, 3));
        ASSERT_TRUE(ui.InputMove(board, source, dest));
        EXPECT_EQ(dest, MakeSquare(3, 3)) << "not e2e4 again";
        EXPECT_EQ(winboard.pendingThinkSeconds, 2) << "st is not scaled again";
        EXPECT_EQ(console.Output(), "\n\n\n\n");
    }
}

TEST_F(CommandLoopTest, HumanPlayerReadsUntilALegalMove) {
    ChessBoard board;
    // e7 is pinned along the seventh rank, so its promotion is built (with its
    // notice) and refused.
    FromFen(board, "8/r3P2K/8/8/8/8/8/k7 w - - 0 1");
    Console console("e7e8\ne7e8x\nE7E8Q\ne7e8Q\no-o\ngo\nh7g6\n");
    ChessUI_stdio ui(console.in, console.out);
    HumanChessPlayer human(ui);
    Move move;
    std::int32_t timeSpent = -1;
    ASSERT_TRUE(human.ChooseMove(board, move, timeSpent));
    EXPECT_FALSE(move.IsReal()) << "go hands back a move with nothing to play";
    EXPECT_EQ(timeSpent % 100, 0);
    ASSERT_TRUE(human.ChooseMove(board, move, timeSpent));
    EXPECT_TRUE(SameMove(move, Legal(board, "h7g6")));
    // Every call of the loop starts with two empty lines; each refused move is answered.
    EXPECT_EQ(console.Output(),
              "\n\nIllegal move: e7e8\n\n\nIllegal move: e7e8x\n\n\n"  // E7E8Q is no move: silent
              "opponent promotes pawn to queen\nIllegal move: e7e8Q\n\n\nIllegal move: o-o\n\n\n\n\n");
    EXPECT_FALSE(human.ChooseMove(board, move, timeSpent)) << "end of input gives up";
}

TEST_F(CommandLoopTest, PromotionLetters) {
    for (const auto& [letter, kind, notice] :
         std::vector<std::tuple<char, int, const char*>>{{'q', 4, "queen"}, {'R', 3, "rook"},
                                                         {'b', 2, "bishop"}, {'N', 1, "knight"}}) {
        ChessBoard board;
        FromFen(board, "3r3k/4P3/8/8/8/8/8/4K3 w - - 0 1");
        Console console(std::string("e7d8") + letter + "\n");
        ChessUI_stdio ui(console.in, console.out);
        HumanChessPlayer human(ui);
        Move move;
        std::int32_t timeSpent;
        ASSERT_TRUE(human.ChooseMove(board, move, timeSpent)) << letter;
        EXPECT_EQ(move.dest, SpecialPromoteCaptureWest + kind);
        EXPECT_EQ(console.Output(), std::string("\n\nopponent promotes pawn to ") + notice + "\n");
    }
}

TEST_F(CommandLoopTest, CreatePlayerAsksForKindAndThinkTime) {
    Console console("x\nhuman\ncomputer\n2.5\nc\np 4\nc\nnan\n");
    ChessUI_stdio ui(console.in, console.out);
    std::unique_ptr<ChessPlayer> white(ui.CreatePlayer(WhiteSide));
    EXPECT_NE(dynamic_cast<HumanChessPlayer*>(white.get()), nullptr);
    std::unique_ptr<ChessPlayer> black(ui.CreatePlayer(BlackSide));
    auto* computer = dynamic_cast<ComputerChessPlayer*>(black.get());
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->timeLimit, 250);
    EXPECT_TRUE(computer->timedSearch);
    EXPECT_FALSE(ui.postThinking) << "a human plays";
    EXPECT_EQ(console.Output(), "Should White be played by Human or Computer (h,c)? "
                                "Should Black be played by Human or Computer (h,c)? "
                                "Enter think time in seconds [10]: ");

    ChessUI_stdio second(console.in, console.out);
    std::unique_ptr<ChessPlayer> byDepth(second.CreatePlayer(WhiteSide));
    computer = dynamic_cast<ComputerChessPlayer*>(byDepth.get());
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->maxSearchDepth, 4);
    EXPECT_FALSE(computer->timedSearch);
    std::unique_ptr<ChessPlayer> byDefault(second.CreatePlayer(BlackSide));
    EXPECT_EQ(dynamic_cast<ComputerChessPlayer*>(byDefault.get())->timeLimit, 1000);
    EXPECT_TRUE(second.postThinking) << "two computers";
    EXPECT_EQ(second.whitePlayer, byDepth.get());
    EXPECT_EQ(second.blackPlayer, byDefault.get());

    EXPECT_EXIT(second.CreatePlayer(3), ::testing::ExitedWithCode(1),
                "Fatal chess error: Invalid call to ChessUI_stdio::CreatePlayer\\(\\)");
    EXPECT_EXIT(second.CreatePlayer(WhiteSide), ::testing::ExitedWithCode(1),
                "Fatal chess error: Failure to create a ChessPlayer object!");
}

}  // namespace
