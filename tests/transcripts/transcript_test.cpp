#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/notation.h"
#include "engine_dir_test.h"
#include "engine_session.h"
#include "ui/human_player.h"
#include "ui/move_text.h"
#include "ui/speech.h"

namespace {

const std::string Banner =
    "\nTolvane - A chess program, v 1.137 KZ  (winboard version)\n"
    "Tolvane searches a 12 x 12 mailbox board and learns from its own games.\n\n";
const std::string NoSpeech =
    "Tolvane is unable to speak because one or more WAV \n"
    "files (audio recordings) are missing.\n"
    "Speech will now be disabled until all WAV files are present.\n\n";
const std::string AutoSave = "Will auto-save new game to 'chess.gam'\n";
const std::string Ready =
    "\nTolvane 1.137 KZ  (winboard version) only works in\n"
    "a winboard compatible chess gui.\n"
    "Type 'quit' or 'exit' to terminate.\n\n";
const std::string StartUp = Banner + NoSpeech + AutoSave + Ready;
const std::string Feature =
    "feature colors=0 myname=\"Tolvane KZ 1.137 KZ  by Quennick\" time=1 pause=0 variants=\"normal\""
    " sigint=0 sigterm=0 name=1 reuse=0 variant=1 draw=1 setboard=1 ping=1 analyze=1 smp=1 done=1\n";

class TranscriptTest : public EngineDirTest {
protected:
    TranscriptTest() : EngineDirTest("transcript") {}
};

// The texts of the "move " lines, in order.
std::vector<std::string> MoveLines(const std::string& output) {
    std::vector<std::string> moves;
    static const std::regex line("\nmove ([^\n]+)\n");
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
        moves.push_back((*it)[1]);
    return moves;
}

// Plays an engine move given by its text; fails the test when it is not legal.
void PlayEngineMove(ChessBoard& board, const std::string& text) {
    Move move;
    ASSERT_TRUE(FindMoveByText(board, text, move)) << "not a legal move: " << text;
    UnmoveInfo info;
    if (board.WhiteToMove()) board.MakeWhiteMove(move, info, true, true);
    else board.MakeBlackMove(move, info, true, true);
}

void PlayHumanMove(ChessBoard& board, const std::string& coordinates) {
    Move move;
    ASSERT_TRUE(FindCoordinateMove(board, coordinates.c_str(), move)) << coordinates;
    UnmoveInfo info;
    if (board.WhiteToMove()) board.MakeWhiteMove(move, info, true, true);
    else board.MakeBlackMove(move, info, true, true);
}

TEST_F(TranscriptTest, StartUpLinesAndTheStartCounter) {
    Write("chess.gam", "left from an earlier run");
    Write("gamelog.txt", "   1. e2-e4");
    std::string output;
    EXPECT_EQ(RunScript(dir, "", output), 0) << "end of input: the human side gives up";
    EXPECT_EQ(output, StartUp + "\n\n");
    EXPECT_EQ(Read("tolvane.id"), "2\n");
    EXPECT_TRUE(Exists("chess.gam"));
    EXPECT_EQ(Read("chess.gam"), "");
    EXPECT_FALSE(Exists("gamelog.txt"));

    EXPECT_EQ(RunScript(dir, "quit\n", output), 0);
    EXPECT_EQ(output, StartUp + "\n\n");
    EXPECT_EQ(Read("tolvane.id"), "3\n");
    Write("tolvane.id", "three\n");
    RunScript(dir, "", output);
    EXPECT_EQ(Read("tolvane.id"), "2\n");
}

TEST_F(TranscriptTest, CommandsThatKeepReading) {
    const std::string script =
        "xboard\nprotover 2\nvariant normal\nvariant\npost\n"
        "nopost\nst 10\nsd 3\ntime 3000\nst 3000000\ntime 999999999999\ntime -5\n"
        "level 40 5 0\nhard\nping 7\nE2E4\ng1-f3\n" +
        std::string(100, 'e') + "\n" + std::string(600, 'z') + "\n" +
        // A fifth letter that is no promotion, or follows a move that
        // promotes nothing, makes the word no move.
        "a2a4q\ne2e4e\n"
        "e2e5\n"   // a coordinate move that is not legal: answered, and the loop starts again
        "force\n"  // the engine plays neither side
        "exit\n";
    std::string output;
    EXPECT_EQ(RunScript(dir, script, output), 0);
    EXPECT_EQ(output, StartUp + "\n\nfeature done=0\n" + Feature + "pong 7\n" +
                          "Illegal move: g1-f3\nIllegal move: a2a4q\nIllegal move: e2e4e\nIllegal move: e2e5\n\n\n");
    EXPECT_EQ(Read("chess.gam"), "");
}

TEST_F(TranscriptTest, InterruptsChangeNothing) {
    EngineSession engine(dir);
    ASSERT_TRUE(engine.WaitFor(StartUp + "\n\n"));
    for (int i = 0; i < 3; ++i) engine.Signal(SIGINT);  // the handler must have put itself back
    engine.Send("xboard\n");
    ASSERT_TRUE(engine.WaitFor("feature done=0\n"));
    engine.Signal(SIGINT);
    engine.Send("quit\n");
    EXPECT_EQ(engine.Finish(), 0);
    EXPECT_EQ(engine.Output(), StartUp + "\n\nfeature done=0\n");
}

TEST_F(TranscriptTest, UnsupportedVariantEndsTheProcess) {
    std::string output;
    EXPECT_EQ(RunScript(dir, "variant crazyhouse\ne2e4\n", output), 0);
    EXPECT_EQ(output, StartUp + "\n\nError: unsupported variant.Tolvane terminating!\n");
}

TEST_F(TranscriptTest, ResignAndIwinGiveUpTheGame) {
    std::string output;
    // The game is over: a move after it is refused until a new game begins.
    EXPECT_EQ(RunScript(dir, "resign\ne2e4\n", output), 0);
    EXPECT_EQ(output, StartUp + "\n\nresign\n\n\nIllegal move: e2e4\n");
    EXPECT_EQ(RunScript(dir, "iwin\ne2e4\n", output), 0);
    EXPECT_EQ(output, StartUp + "\n\n\n\nIllegal move: e2e4\n");
}

TEST_F(TranscriptTest, HumanMoveAndTheEnginesReply) {
    std::string output;
    EXPECT_EQ(RunScript(dir, "e2e4\nquit\n", output), 0);
    const std::string prefix = StartUp + "\n\n\n0 0 0 0 ";
    ASSERT_EQ(output.substr(0, prefix.size()), prefix);
    // Book messages and thinking lines may come before the statistics line.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(output, m, std::regex("\n(\\d+) (-?\\d+) (\\d+) (\\d+) "
                                                         "\n\nmove ([^\n]+)\n\n\n\n$")))
        << output;
    const std::string reply = m[5];
    ChessBoard board;
    PlayHumanMove(board, "e2e4");
    Move move;
    ASSERT_TRUE(FindMoveByText(board, reply, move)) << reply;

    const std::string saved = Read("chess.gam");
    ASSERT_EQ(saved.size(), 8u);
    EXPECT_EQ(saved.substr(0, 4), std::string("\x2a\x42\0\0", 4));  // 42, 66, 0, 0
    EXPECT_EQ(static_cast<unsigned char>(saved[4]) & 0x7F, move.From());
    EXPECT_EQ(static_cast<unsigned char>(saved[5]), move.dest);
    // A search restarts the log from its own move; a book move leaves it whole.
    char own[24];
    FormatChessMove(board, move, own);
    const std::string log = Read("gamelog.txt");
    EXPECT_TRUE(log == "   1. e2-e4               " + std::string(own) + "\n" || log == std::string(own) + "\n") << log;
}

// Each search shows every new best move of the levels above 1 with its line:
// at a fixed depth of 4 levels up to 4 in order (a search that continues the
// line it expected starts deeper), counts of the running search that only
// grow, and a line that can be played from the position; on one thread and
// on three, whose counts are those of all three.
TEST_F(TranscriptTest, ThinkingLinesByDepth) {
    for (const std::string cores : {"", "cores 3\n"}) {
        SCOPED_TRACE(cores);
        std::string output;
        EXPECT_EQ(RunScript(dir, cores + "sd 4\nwhite\na7a6\nh7h6\na6a5\nh6h5\nquit\n", output), 0);
        static const std::regex thinking("\n(\\d+) (-?\\d+) (\\d+) (\\d+) ([a-h][1-8][a-h][1-8][qrbn]?(?: [a-h][1-8][a-h][1-8][qrbn]?)*)(?=\n)");
        const char* replies[] = {"a7a6", "h7h6", "a6a5", "h6h5"};
        ChessBoard board;
        int searched = 0;
        std::size_t from = 0;
        for (std::size_t at, turn = 0; (at = output.find("\nmove ", from)) != std::string::npos; ++turn) {
            const std::string segment = output.substr(from, at - from);
            const std::size_t end = output.find('\n', at + 6);
            const std::string played = output.substr(at + 6, end - at - 6);
            std::vector<int> levels;
            long time = 0, nodes = 0;
            std::string lastLine;
            for (std::sregex_iterator it(segment.begin(), segment.end(), thinking), stop; it != stop; ++it) {
                levels.push_back(std::stoi((*it)[1]));
                EXPECT_GE(std::stol((*it)[3]), time);
                EXPECT_GT(std::stol((*it)[4]), std::max(nodes - 1, 0L));
                time = std::stol((*it)[3]);
                nodes = std::stol((*it)[4]);
                lastLine = (*it)[5];
                ChessBoard replay = board;
                std::istringstream words(lastLine);
                for (std::string word; words >> word;) PlayHumanMove(replay, word);
            }
            if (!levels.empty()) {  // not a book move
                ++searched;
                EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end())) << segment;
                EXPECT_GE(levels.front(), 2) << segment;
                EXPECT_EQ(levels.back(), 4) << segment;
            }
            PlayEngineMove(board, played);
            if (turn < std::size(replies)) PlayHumanMove(board, replies[turn]);
            from = end;
        }
        EXPECT_GT(searched, 0) << "the engine left its book in five moves";
    }
}

TEST_F(TranscriptTest, WorkingFilesReplacedByDirectories) {
    for (const char* name : {"chess.gam", "gamelog.txt", "tolvane.id"}) std::filesystem::create_directory(dir / name);
    EngineSession engine(dir);
    engine.Send("sd 1\nwhite\na7a6\nquit\nquit\n");
    EXPECT_EQ(engine.Finish(), 0);
    const std::string start =
        Banner + NoSpeech + AutoSave + "Cannot open unique tag file 'tolvane.id' for write!\n" + Ready;
    EXPECT_EQ(engine.Output().substr(0, start.size()), start);
    EXPECT_EQ(MoveLines(engine.Output()).size(), 2u);
    std::string warnings;
    for (int i = 0; i < 3; ++i) warnings += "*** Warning:  Cannot append to file 'gamelog.txt'\n";
    EXPECT_EQ(engine.ErrorOutput(), warnings);
    for (const char* name : {"chess.gam", "gamelog.txt", "tolvane.id"})
        EXPECT_TRUE(std::filesystem::is_directory(dir / name)) << name;
}

std::vector<std::string>* spokenWords = nullptr;

TEST_F(TranscriptTest, EngineMovesAreSpokenWithAPlayerFromThePath) {
    for (const char* word : {"1", "2", "3", "4", "5", "6", "7", "8", "a", "b", "c", "d", "e", "f", "g", "h",
                             "knight", "bishop", "rook", "queen", "king", "check", "ep", "mate", "movesto",
                             "oo", "ooo", "prom", "stale", "takes"})
        Write((std::string(word) + ".wav").c_str(), "RIFF");
    // A stand-in player that notes its arguments: one, the file name.
    const auto bin = base / "bin";
    std::filesystem::create_directory(bin);
    std::ofstream(bin / "paplay") << "#!/bin/sh\necho \"$# $1\" >> spoken.txt\n";
    std::filesystem::permissions(bin / "paplay", std::filesystem::perms::owner_all);

    EngineSession engine(dir, bin.string());
    engine.Send("sd 1\nwhite\nh7h6\nquit\nquit\n");
    EXPECT_EQ(engine.Finish(), 0);
    const std::string& output = engine.Output();
    EXPECT_EQ(output.substr(0, Banner.size() + AutoSave.size()), Banner + AutoSave) << "no warning";
    const std::vector<std::string> moves = MoveLines(output);
    ASSERT_EQ(moves.size(), 2u);

    // The words the engine's own speech rules give for the two move texts.
    std::vector<std::string> expected;
    spokenWords = &expected;
    playSoundFile = [](const char* file) { spokenWords->push_back(file); };
    // The move lines are coordinates; speech says the engine's own texts.
    ChessBoard board;
    for (const std::string& move : moves) {
        Move played;
        ASSERT_TRUE(FindMoveByText(board, move, played)) << move;
        char text[24];
        FormatChessMove(board, played, text);
        SpeakMove(text);
        UnmoveInfo info;
        if (board.WhiteToMove()) board.MakeWhiteMove(played, info, true, true);
        else board.MakeBlackMove(played, info, true, true);
        if (board.GetCurrentPlyNumber() == 1) PlayHumanMove(board, "h7h6");
    }
    std::string lines;
    for (const std::string& file : expected) lines += "1 " + file + "\n";
    EXPECT_EQ(Read("spoken.txt"), lines) << "the human's h7-h6 is not spoken";
}

// Castling and the text forms, answered move by move against the engine's
// replies: Black clears its king's side with safe developing moves and
// castles as soon as that is legal.
TEST_F(TranscriptTest, HumanMovesInTextForms) {
    EngineSession engine(dir);
    engine.Send("sd 1\nwhite\n");
    ChessBoard board;
    std::size_t from = 0;
    const auto nextEngineMove = [&] {
        std::size_t start, end;
        ASSERT_TRUE(engine.WaitFor("\nmove ", from, &start));
        ASSERT_TRUE(engine.WaitFor("\n", start, &end));
        PlayEngineMove(board, engine.Output().substr(start, end - 1 - start));
        from = end;
    };
    // The legal move a word names, if it is one.
    const auto named = [&](const char* word, Move& move) {
        int source, dest;
        if (!ParseMoveText(word, board, source, dest)) return false;
        MoveList legal;
        board.GenBlackMoves(legal);
        for (int i = 0; i < legal.num; ++i) {
            int s, d;
            DecodeMoveSquares(legal.m[i], board, s, d);
            if (s == source && d == dest) return move = legal.m[i], true;
        }
        return false;
    };
    const char* words[] = {"o-o", "N-h6", "n-F6", "e6", "g6", "b-e7", "B-g7", "B-d6", "B-c5",
                           "a6",  "h6",   "a5",   "h5", "b6", "c6",   "b5",   "c5"};
    bool castled = false;
    nextEngineMove();
    for (int turn = 0; turn < 12 && !castled; ++turn) {
        MoveList left;
        if (board.GenBlackMoves(left) == 0) break;  // the engine has mated
        const char* chosen = nullptr;
        Move move;
        for (const char* word : words) {
            if (!named(word, move)) continue;
            const int dest = move.dest == SpecialCastleKingside ? int(SqG8) : int(move.dest);
            if (move.dest == SpecialCastleKingside || !board.IsAttackedByWhite(dest)) {
                chosen = word;
                break;
            }
        }
        ASSERT_NE(chosen, nullptr) << "no safe move left";
        castled = move.dest == SpecialCastleKingside;
        engine.Send(std::string(chosen) + "\n");
        UnmoveInfo info;
        board.MakeBlackMove(move, info, true, true);
        if (castled) break;
        nextEngineMove();
    }
    engine.Send("quit\nquit\n");
    EXPECT_EQ(engine.Finish(), 0);
    ASSERT_TRUE(castled) << Read("gamelog.txt");
    // At depth 1 nothing restarts the log: it holds the whole game.
    EXPECT_TRUE(std::regex_search(Read("gamelog.txt"), std::regex(" O-O\\+?\n"))) << Read("gamelog.txt");
}

}  // namespace
