#include <gtest/gtest.h>

#include <climits>
#include <regex>

#include "search/computer_player.h"
#include "ui/human_player.h"
#include "ui/silent_ui.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

using CommandLoopTest = FrontEndTest;

const std::string Feature =
    "feature colors=0 myname=\"Tolvane KZ 1.137 KZ  by Quennick\" time=1 pause=0 variants=\"normal\""
    " sigint=0 sigterm=0 name=1 reuse=0 variant=1 draw=1 setboard=1 ping=1 analyze=1 smp=1 done=1\n";

// One InputMove call on the script: its result, squares, output and the
// settings it left.
struct Reply {
    bool result;
    int source = -1, dest = -1;
    std::string output;
    WinBoardSettings settings;
    GuiClock clock;
    GameStart gameStart;
    GameRecord record;
};

// The game on board began from start.
Reply Input(const std::string& script, ChessBoard& board, const GameStart& start = {}) {
    Console console(script);
    ChessUI_stdio ui(console.in, console.out);
    ui.gameStart = start;
    Reply reply{};
    reply.result = ui.InputMove(board, reply.source, reply.dest);
    reply.output = console.Output();
    reply.settings = ui.settings;
    reply.clock = ui.clock;
    reply.gameStart = ui.gameStart;
    reply.record = ui.record;
    return reply;
}

TEST_F(CommandLoopTest, FeatureLinesAndIgnoredCommandsBeforeAMove) {
    ChessBoard board;
    const Reply r = Input(
        "xboard\n\nprotover 2\naccepted done\nforce\nlevel 40 5 0\nhard\neasy\nrandom\ncomputer\n"
        "otim 100\nname someone\nvariant normal\nvariant\n"
        "hello\nE2E4\ne2e5 and more\n",
        board);
    // The loop hands on any coordinate pair; the player tests legality.
    EXPECT_TRUE(r.result);
    EXPECT_EQ(r.source, MakeSquare(4, 1));
    EXPECT_EQ(r.dest, MakeSquare(4, 4));
    EXPECT_EQ(r.output, "\n\nfeature done=0\n" + Feature);
}

// Positions set up by the GUI: the game goes on from them, the book and the
// learning tree stay out of them (unless the record is the initial position),
// and a position that cannot be played changes nothing and is answered.
TEST_F(CommandLoopTest, SetUpPositions) {
    const std::string mateInOne = "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1";
    struct Case {
        std::string script;
        std::string fen;  // the board afterwards; empty: the initial position
        bool recordable;
        std::string output;
    };
    const Case cases[] = {
        {"setboard " + mateInOne + "\r\n", mateInOne, false, "\n\n"},
        {"setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n", "", true, "\n\n"},
        // The board editor, as GUIs send it: clear, White's men, "c", Black's men.
        {"edit\n#\nKg1\nRa1\nPf2\nPg2\nPh2\nc\nKg8\nPf7\nPg7\nPh7\n.\n", mateInOne, false, "\n\n"},
        {"edit\nxe4\nxd7\n.\n", "rnbqkbnr/ppp2ppp/8/4p3/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1", false, "\n\n"},
        {"edit\n#\nKe1\nRh1\nc\nKe8\nbogus\n.\n", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", false,
         "\n\nError (unknown edit command): bogus\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ChessBoard board;
        Play(board, "e2e4 e7e5");
        const Reply r = Input(c.script + "quit\n", board);
        EXPECT_TRUE(r.result);
        EXPECT_EQ(r.dest, 0) << "a null move: the driver asks the side to move again";
        EXPECT_TRUE(r.settings.nextGame) << "the running game is called off";
        EXPECT_EQ(r.output, c.output);
        ChessBoard expected;
        if (!c.fen.empty()) FromFen(expected, c.fen.c_str());
        EXPECT_TRUE(board.IsSamePosition(expected));
        EXPECT_EQ(board.GetCurrentPlyNumber(), 0);
        EXPECT_EQ(r.record.Recordable(), c.recordable);
        EXPECT_EQ(r.gameStart.FromInitial(), c.fen.empty());
    }
    const std::pair<std::string, std::string> refused[] = {
        {"setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "setboard"},
        {"setboard 8/8/8/8/8/8/8/8 w - - 0 1", "setboard"},
        {"setboard", "setboard"},
        {"setboard 4k3/8/8/8/8/8/8/4K2R w KQkq - 0 1 extra", "setboard"},
        {"edit\n#\nKe1\n.", "edit"},  // no black king
        {"edit\n#\nKe1\nPa8\nc\nKe8\n.", "edit"},  // a pawn on the last rank
    };
    for (const auto& [script, command] : refused) {
        SCOPED_TRACE(script);
        ChessBoard board;
        Play(board, "e2e4 e7e5");
        ChessBoard before(board);
        const Reply r = Input(script + "\nd2d4\n", board);
        EXPECT_TRUE(r.result);
        EXPECT_EQ(r.source, MakeSquare(3, 1)) << "the loop reads on to the next move";
        EXPECT_TRUE(std::regex_match(r.output, std::regex("\n\nError \\(illegal position: [^\n]+\\): " + command + "\n")))
            << r.output;
        EXPECT_TRUE(board.IsSamePosition(before));
        EXPECT_EQ(board.GetCurrentPlyNumber(), 2);
        EXPECT_TRUE(r.record.Recordable());
        EXPECT_FALSE(r.settings.nextGame);
    }
}

// "undo" takes one ply back, "remove" two, also in a game set up from a FEN;
// more than was played is refused and changes nothing.
TEST_F(CommandLoopTest, TakeBacks) {
    struct Case {
        const char* start;  // nullptr: the initial position
        const char* moves;
        const char* command;
        const char* after;  // moves left, or nullptr when refused
    };
    const char* setUp = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";
    const Case cases[] = {
        {nullptr, "e2e4 e7e5 g1f3", "undo", "e2e4 e7e5"},
        {nullptr, "e2e4 e7e5 g1f3", "remove", "e2e4"},
        {nullptr, "e2e4", "remove", nullptr},
        {nullptr, "", "undo", nullptr},
        {setUp, "e2e4 e8d7 e1d2", "remove", "e2e4"},
        {setUp, "e2e4", "undo", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moves) + " " + c.command);
        ChessBoard board, expected;
        std::string error;
        GameStart start;
        if (c.start != nullptr) {
            ASSERT_TRUE(SetUpPosition(board, c.start, start, error));
            FromFen(expected, c.start);
        }
        Play(board, c.moves);
        const Reply r = Input(std::string(c.command) + "\nquit\n", board, start);
        if (c.after == nullptr) {
            EXPECT_FALSE(r.result);
            EXPECT_EQ(r.output, "\n\nError (no move to take back): " + std::string(c.command) + "\n");
            Play(expected, c.moves);
        } else {
            EXPECT_TRUE(r.result);
            EXPECT_EQ(r.dest, 0);
            Play(expected, c.after);
        }
        EXPECT_TRUE(board.IsSamePosition(expected));
        EXPECT_EQ(board.GetCurrentPlyNumber(), expected.GetCurrentPlyNumber());
        EXPECT_EQ(board.hashCode, expected.hashCode);
    }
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

// Giving up returns false, while go returns true with nothing to play. The empty record at the end
// shows that InputMove itself settles nothing on quit, exit or end of input; ChessGame tests cover
// the recording.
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

// Who plays the side to move after each command: a command that changes it
// hands back a null move, so the driver asks again under the new settings;
// "new" also calls the running game off, for the next one.
TEST_F(CommandLoopTest, ForceGoNewWhiteBlack) {
    struct Case {
        const char* moves;
        const char* script;
        bool nullMove;  // else the loop read on to its end
        bool engineWhite, engineBlack;  // who the engine plays now (force counts as neither)
        int plies;
        bool nextGame;
    };
    const Case cases[] = {
        {"", "force\n", false, false, false, 0, false},
        {"", "force\ngo\n", true, true, false, 0, false},
        {"e2e4", "force\ngo\n", true, false, true, 1, false},
        {"e2e4", "force\nnew\n", true, false, true, 0, true},
        {"e2e4", "force\nwhite\n", true, true, false, 1, false},
        {"", "black\n", true, false, true, 0, false},
        {"e2e4 e7e5", "new\n", true, false, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.moves) + " / " + c.script);
        ChessBoard board;
        Play(board, c.moves);
        const Reply r = Input(std::string(c.script) + "quit\n", board);
        EXPECT_EQ(r.result, c.nullMove);
        if (c.nullMove) {
            EXPECT_EQ(r.dest, 0);
        }
        EXPECT_EQ(r.settings.EngineMoves(true), c.engineWhite);
        EXPECT_EQ(r.settings.EngineMoves(false), c.engineBlack);
        EXPECT_EQ(board.GetCurrentPlyNumber(), c.plies);
        EXPECT_EQ(r.settings.nextGame, c.nextGame);
        EXPECT_EQ(r.output, "\n\n");
    }
}

// GUIs send the engine's colour and "go" together: the colour starts the
// engine's move, and the "go" right after it asks for no second one.
TEST_F(CommandLoopTest, ColourThenGoIsOneMove) {
    ChessBoard board;
    Play(board, "e2e4");
    Console console("force\nblack\ngo\nd2d4\ngo\n");
    ChessUI_stdio ui(console.in, console.out);
    int source = -1, dest = -1;
    ASSERT_TRUE(ui.InputMove(board, source, dest));
    EXPECT_EQ(dest, 0);
    EXPECT_TRUE(ui.settings.EngineMoves(false));
    Play(board, "e7e5");  // the engine's move
    ASSERT_TRUE(ui.InputMove(board, source, dest));
    EXPECT_EQ(source, MakeSquare(3, 1)) << "the go was skipped, d2d4 is White's move";
    EXPECT_FALSE(ui.settings.EngineMoves(true));
    Play(board, "d2d4 d7d5");
    ASSERT_TRUE(ui.InputMove(board, source, dest));
    EXPECT_EQ(dest, 0) << "a later go is a go";
    EXPECT_TRUE(ui.settings.EngineMoves(true));
}

TEST_F(CommandLoopTest, PingIsAnsweredInOrder) {
    ChessBoard board;
    const Reply r = Input("ping 1\nxboard\nping 22\nping\ne2e4\n", board);
    EXPECT_TRUE(r.result);
    EXPECT_EQ(r.output, "\n\npong 1\nfeature done=0\npong 22\npong \n");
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
        Console console(std::string(c.command) + "\n" + c.command + "\n");
        ChessUI_stdio ui(console.in, console.out);
        int source = -1, dest = -1;
        EXPECT_FALSE(ui.InputMove(board, source, dest));
        EXPECT_EQ(console.Output(), c.output);
        EXPECT_EQ(recorded, std::vector<GameResult>{c.result});
        EXPECT_TRUE(ui.record.Settled());
        // Said again about the same ending, it adds nothing.
        EXPECT_FALSE(ui.InputMove(board, source, dest));
        EXPECT_EQ(recorded, std::vector<GameResult>{c.result});
    }
}

TEST_F(CommandLoopTest, ResultLineSettlesAndEndsTheGame) {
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
        Console console(c.lines + "d2d4\n");
        ChessUI_stdio ui(console.in, console.out);
        int source = -1, dest = -1;
        EXPECT_FALSE(ui.InputMove(board, source, dest)) << "the game is over";
        EXPECT_TRUE(ui.settings.gameOver);
        EXPECT_FALSE(ui.settings.quit);
        // What follows is no move of that game; nothing of the result line is one.
        EXPECT_FALSE(ui.InputMove(board, source, dest));
        EXPECT_EQ(console.Output(), "\n\n\n\nIllegal move: d2d4\n");
        EXPECT_EQ(recorded, std::vector<GameResult>{c.result});
        EXPECT_TRUE(ui.record.Settled());
    }
}

TEST_F(CommandLoopTest, SideAndThinkingSwitches) {
    ChessBoard board;
    Console console("post\nquit\nnopost\nquit\n");
    ChessUI_stdio ui(console.in, console.out);
    int source, dest;
    ui.InputMove(board, source, dest);
    EXPECT_TRUE(ui.postThinking);
    ui.InputMove(board, source, dest);
    EXPECT_FALSE(ui.postThinking);
}

// "cores N" gives the engine's search N threads, within what a search runs
// on; a word that is no number changes nothing.
TEST_F(CommandLoopTest, CoresSetsTheThreadsOfTheEnginesSearch) {
    const struct {
        const char* line;
        int threads;
    } cases[] = {{"cores 4", 4}, {"cores x", 4}, {"cores 1", 1}, {"cores 0", 1},
                 {"cores 100000", MaxSearchThreads}, {"cores 2", 2}};
    ChessBoard board;
    SilentReporter silent;
    ComputerChessPlayer engine(silent);
    Console console([&] {
        std::string script;
        for (const auto& c : cases) script += std::string(c.line) + "\nquit\n";
        return script;
    }());
    ChessUI_stdio ui(console.in, console.out);
    ui.searchingPlayer = &engine;
    for (const auto& c : cases) {
        int source, dest;
        ui.InputMove(board, source, dest);
        EXPECT_EQ(engine.Threads(), c.threads) << c.line;
    }
}

// The limits of the engine's next move, from what the GUI said of its clock:
// for either colour, the clock with the moves to the next control, the exact
// "st" time, a depth, or the five seconds of a game without a clock. The
// search plans its time from them.
TEST_F(CommandLoopTest, ClockCommandsGiveTheLimitsOfTheEnginesMove) {
    struct Case {
        const char* script;
        int plies;
        std::int64_t clock, increment;  // ms; clock -1: none
        int movesToGo;
        std::int64_t moveTime, thinkTime;  // ms; 0: none
        int depth;                         // -1: none
    };
    const Case cases[] = {
        {"", 0, -1, 0, 0, 0, 5000, -1},
        {"st 1", 0, -1, 0, 0, 1000, 0, -1},
        {"st 10\nsd 4", 0, -1, 0, 0, 10000, 0, 4},
        {"st 0", 0, -1, 0, 0, 1, 0, -1},      // move at once
        {"st -1", 0, -1, 0, 0, 0, 5000, -1},  // not a time: nothing changes
        {"sd 5", 0, -1, 0, 0, 0, 0, 5},       // that depth, without a clock
        {"sd 0", 0, -1, 0, 0, 0, 0, 1},
        {"sd 5000", 0, -1, 0, 0, 0, 0, 99},
        {"level 0 1 0\ntime 6000\notim 6000", 10, 60000, 0, 0, 0, 0, -1},
        {"level 0 1 0", 0, 60000, 0, 0, 0, 0, -1},  // no "time" yet: the control's base
        {"level 0 1 1\ntime 6000", 0, 60000, 1000, 0, 0, 0, -1},
        {"level 0 0:30 0\ntime 3000", 0, 30000, 0, 0, 0, 0, -1},
        // 40 moves in 2 minutes: after 39 moves of each side, the last move
        // before the control.
        {"level 40 2 0\ntime 1000", 78, 10000, 0, 1, 0, 0, -1},
        {"level 40 2 0\ntime 12000", 0, 120000, 0, 40, 0, 0, -1},
        {"level 40 2 0\ntime 12000", 60, 120000, 0, 10, 0, 0, -1},  // ten moves to go
        {"level 40 2 0\ntime 12000\nsd 6", 60, 120000, 0, 10, 0, 0, 6},
        {"level 0 1 0\ntime 10", 0, 100, 0, 0, 0, 0, -1},  // the flag about to fall
        {"level 0 1 0\ntime -50", 0, 0, 0, 0, 0, 0, -1},
        {"level 40 x 0", 0, -1, 0, 0, 0, 5000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ChessBoard board;
        const Reply r = Input(std::string(c.script) + "\nquit\n", board);
        const SearchLimits limits = PlanEngineMove(r.clock, c.plies);
        EXPECT_EQ(limits.clock, c.clock);
        EXPECT_EQ(limits.increment, c.increment);
        EXPECT_EQ(limits.movesToGo, c.movesToGo);
        EXPECT_EQ(limits.moveTime, c.moveTime);
        EXPECT_EQ(limits.thinkTime, c.thinkTime);
        EXPECT_EQ(limits.depth, c.depth);
        EXPECT_EQ(limits.overhead, DefaultMoveOverhead);
        EXPECT_FALSE(limits.onePlyWhenShort) << "however short, a timed search that learns";
    }
    ChessBoard board;
    EXPECT_EQ(Input("level 40 x 0\nquit\n", board).output, "\n\nError (bad time control): level\n");
    // A new game keeps the control but forgets the clocks and the depth.
    const GuiClock afterNew = Input("level 0 1 0\ntime 100\nsd 3\nnew\nquit\n", board).clock;
    EXPECT_EQ(afterNew.engineLeft, -1);
    EXPECT_EQ(afterNew.depthLimit, 0);
    EXPECT_EQ(afterNew.levelBase, 60000);
}

TEST_F(CommandLoopTest, LongWordsAndLinesNeverOverflow) {
    ChessBoard board;
    // Squares of a pawn that reaches the last rank, so that the rest of the
    // word is the promotion letter's to read.
    const std::string word79 = "e7e8" + std::string(75, 'z');
    const std::string word80 = "e7e8" + std::string(76, 'z');
    struct Case {
        std::string script;
        bool result;
        std::string output;
    };
    const Case cases[] = {
        {word79 + "\n", true, "\n\n"},                      // the longest word is a move like any
        {word80 + "\n", false, "\n\n"},                     // one more character: ignored
        // After a move that promotes nothing, more text makes the word no move.
        {"e2e4" + std::string(75, 'z') + "\n", false, "\n\nIllegal move: e2e4" + std::string(75, 'z') + "\n"},
        {word80 + " quit\n" + std::string(5000, 'x') + "\n", false, "\n\n"},
        // A line longer than 255 characters is read in pieces, each taken as a line.
        {std::string(255, 'z') + "xboard\n", false, "\n\nfeature done=0\n"},
        {"xboard\n" + std::string(300, ' ') + "\n", false, "\n\nfeature done=0\n"},
        {"result " + std::string(600, 'r') + " xboard\nquit\n", false, "\n\n"},
        {std::string("xboard\0protover 2\n", 18) + "quit\n", false, "\n\nfeature done=0\n"},
    };
    for (const Case& c : cases) {
        const Reply r = Input(c.script, board);
        EXPECT_EQ(r.result, c.result) << c.script.substr(0, 40);
        EXPECT_EQ(r.output, c.output) << c.script.substr(0, 40);
    }
}

// Terminals and GUIs send lines of blanks and lone carriage returns; they
// neither repeat the last command nor count as a move.
TEST_F(CommandLoopTest, BlankLinesAreIgnored) {
    for (const char* blank : {"  \t\n", "\r\n", "\r\r\n", " \r \n"}) {
        ChessBoard board;
        Console console(std::string("st 2\n") + blank + "e2e4\n" + blank + blank + "d2d4\n");
        ChessUI_stdio ui(console.in, console.out);
        int source, dest;
        ASSERT_TRUE(ui.InputMove(board, source, dest));
        EXPECT_EQ(dest, MakeSquare(4, 3));
        ASSERT_TRUE(ui.InputMove(board, source, dest));
        EXPECT_EQ(dest, MakeSquare(3, 3)) << "not e2e4 again";
        EXPECT_EQ(ui.clock.fixedMove, 2000) << "st is not read again";
        EXPECT_EQ(console.Output(), "\n\n\n\n");
    }
}

TEST_F(CommandLoopTest, HumanPlayerReadsUntilALegalMove) {
    ChessBoard board;
    // e7 is pinned along the seventh rank, so its promotion is built (with its
    // notice) and refused.
    FromFen(board, "8/r3P2K/8/8/8/8/8/k7 w - - 0 1");
    // The first ChooseMove reads through go, the second takes h7g6, and the third finds the end of
    // input. A refused move does not end ChooseMove; it starts the loop again.
    Console console("e7e8\ne7e8x\nE7E8Q\ne7e8Q\no-o\ngo\nh7g6\n");
    ChessUI_stdio ui(console.in, console.out);
    HumanChessPlayer human(ui);
    Move move;
    std::int32_t timeSpent = -1;
    ASSERT_TRUE(human.ChooseMove(board, move, timeSpent));
    EXPECT_FALSE(move.IsReal()) << "go hands back a move with nothing to play";
    // Time is counted in hundredths of a second, and a human's time comes in whole seconds.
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
    // The promotion letter may have either case, unlike the squares before it.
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
        // A promotion's dest is a code, not a square: the base for a capture towards the a-file
        // plus the piece kind, so a queen on d8 is the base plus 4.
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
    EXPECT_EQ(computer->Limits().thinkTime, 2500);
    EXPECT_FALSE(ui.postThinking) << "a human plays";
    EXPECT_EQ(console.Output(), "Should White be played by Human or Computer (h,c)? "
                                "Should Black be played by Human or Computer (h,c)? "
                                "Enter think time in seconds [10]: ");

    ChessUI_stdio second(console.in, console.out);
    std::unique_ptr<ChessPlayer> byDepth(second.CreatePlayer(WhiteSide));
    computer = dynamic_cast<ComputerChessPlayer*>(byDepth.get());
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->Limits().depth, 4);
    EXPECT_EQ(computer->Limits().thinkTime, 0);
    std::unique_ptr<ChessPlayer> byDefault(second.CreatePlayer(BlackSide));
    EXPECT_EQ(dynamic_cast<ComputerChessPlayer*>(byDefault.get())->Limits().thinkTime, 10000);
    EXPECT_TRUE(second.postThinking) << "two computers";
    EXPECT_EQ(second.whitePlayer, byDepth.get());
    EXPECT_EQ(second.blackPlayer, byDefault.get());

    EXPECT_EXIT(second.CreatePlayer(3), ::testing::ExitedWithCode(1),
                "Fatal chess error: Invalid call to ChessUI_stdio::CreatePlayer\\(\\)");
    EXPECT_EXIT(second.CreatePlayer(WhiteSide), ::testing::ExitedWithCode(1),
                "Fatal chess error: Failure to create a ChessPlayer object!");
}

}  // namespace
