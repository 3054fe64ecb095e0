// The learning file against what really happens to it: two engines playing at
// once in one folder, and an engine killed at any single write. After each
// round the developer tool must find the tree sound and its results true.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "hardening_support.h"
#include "core/board.h"
#include "core/notation.h"
#include "knowledge/learning_tree.h"

namespace {

namespace fs = std::filesystem;
using namespace hardening;

// The engine as White against two replies that leave the book at once, each
// line in the other order, as two GUIs would play them side by side.
const char* const GameA = "st 0\nwhite\na7a6\nh7h6\nb7b6\ng7g6\na6a5\nh6h5\nb6b5\ng6g5\nquit\nquit\n";
const char* const GameB = "st 0\nwhite\nh7h6\na7a6\ng7g6\nb7b6\nh6h5\na6a5\ng6g5\nb6b5\nquit\nquit\n";

class ScratchDir {
public:
    ScratchDir() {
        char pattern[] = "/tmp/tolvane-learnfile-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Starts program (with its arguments) in dir, standard input from a file,
// standard output to a file (or /dev/null), standard error to a file.
pid_t Start(const fs::path& dir, const std::vector<std::string>& command, const fs::path& input,
            const fs::path& errors, const fs::path& output = "/dev/null") {
    const pid_t child = ::fork();
    if (child != 0) return child;
    const int in = ::open(input.c_str(), O_RDONLY);
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
    ::dup2(in, 0), ::dup2(out, 1), ::dup2(err, 2);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

int Wait(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return status;
}

struct TreeListing {
    int status = -1;
    std::string text;
    std::set<int> reached;  // records the lists reach
};

TreeListing ListTree(const fs::path& dir) {
    TreeListing listing;
    const std::string command = "cd '" + dir.string() + "' && '" TOLVANE_TOOL_PATH "' tree > tree.txt 2>&1";
    const int status = std::system(command.c_str());
    listing.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    listing.text = ReadBytes(dir / "tree.txt");
    static const std::regex record("\\[record ([0-9]+)\\]");
    for (std::sregex_iterator it(listing.text.begin(), listing.text.end(), record), end; it != end; ++it)
        listing.reached.insert(std::stoi((*it)[1]));
    return listing;
}

TEST(LearningFileTest, TwoEnginesPlayingInOneFolderKeepTheTreeSound) {
    ScratchDir dir;
    WriteText(dir.path / "a.txt", GameA);
    WriteText(dir.path / "b.txt", GameB);
    std::size_t lastReached = 0;
    for (int round = 1; round <= 300; ++round) {
        const pid_t a = Start(dir.path, {TOLVANE_ENGINE_PATH}, dir.path / "a.txt", dir.path / "a.err");
        const pid_t b = Start(dir.path, {TOLVANE_ENGINE_PATH}, dir.path / "b.txt", dir.path / "b.err");
        ASSERT_EQ(Wait(a), 0) << round;
        ASSERT_EQ(Wait(b), 0) << round;
        ASSERT_EQ(ReadBytes(dir.path / "a.err") + ReadBytes(dir.path / "b.err"), "") << round;
        const TreeListing listing = ListTree(dir.path);
        ASSERT_EQ(listing.status, 0) << "round " << round << "\n" << listing.text;
        // Every game is filed: nothing learned before is lost.
        ASSERT_GE(listing.reached.size(), lastReached) << round;
        lastReached = listing.reached.size();
    }
    EXPECT_GT(lastReached, 20u);
}

// Plays a move given in coordinates; false when it is not legal here.
bool PlayCoordinates(ChessBoard& board, const std::string& text) {
    Move move;
    if (!FindCoordinateMove(board, text.c_str(), move)) return false;
    UnmoveInfo info;
    if (board.WhiteToMove()) board.MakeWhiteMove(move, info, true, true);
    else board.MakeBlackMove(move, info, true, true);
    return true;
}

// The game the engine played as White, as a PGN file the results check reads:
// its announced moves and the replies it was sent, but for those its move
// made illegal, which it refused.
void WritePgn(const fs::path& file, const std::string& engineOutput, const std::vector<std::string>& replies,
              const char* result) {
    std::string pgn = std::string("[Result \"") + result + "\"]\n\n";
    static const std::regex moveLine("(^|\n)move ([^\n]+)\n");
    ChessBoard board;
    std::size_t reply = 0;
    for (std::sregex_iterator it(engineOutput.begin(), engineOutput.end(), moveLine), end; it != end; ++it) {
        if (!PlayCoordinates(board, (*it)[2].str())) break;
        pgn += (*it)[2].str() + " ";
        while (reply < replies.size() && !PlayCoordinates(board, replies[reply])) ++reply;
        if (reply == replies.size()) break;
        pgn += replies[reply++] + " ";
    }
    WriteText(file, pgn + result + "\n");
}

int CheckResults(const fs::path& dir) {
    const std::string command = "cd '" + dir.string() + "' && '" TOLVANE_TOOL_PATH
                                "' results game.pgn tolvane.tre fixture.tre > results.txt 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Kills the engine at its n-th write to the learning file, for every n of a
// game, results included, and opens the file for writing once, as the next
// engine would: the tree must then be sound, with everything it held before
// still reached, and its net results those of the games, with the killed
// game's result either all there or not at all.
TEST(LearningFileTest, AnEngineKilledAtAnyWriteLeavesASoundTreeAndTrueResults) {
    // strace needs to be there and allowed to trace (a container may forbid it).
    if (std::system("strace -f -qq -o /dev/null true > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not installed or may not trace here";
    ScratchDir dir;
    WriteText(dir.path / "a.txt", GameA);
    WriteText(dir.path / "b.txt", GameB);
    const std::vector<std::string> repliesB = {"h7h6", "a7a6", "g7g6", "b7b6", "h6h5", "a6a5", "g6g5", "b6b5"};
    // The tree of one game, then every prefix of the writes of the other.
    ASSERT_EQ(Wait(Start(dir.path, {TOLVANE_ENGINE_PATH}, dir.path / "a.txt", dir.path / "a.err")), 0);
    const std::string fixture = ReadBytes(dir.path / "tolvane.tre");
    WriteText(dir.path / "fixture.tre", fixture);
    const TreeListing before = ListTree(dir.path);
    ASSERT_EQ(before.status, 0) << before.text;

    // A sanitizer build's leak check cannot run under a tracer: it is left
    // out of the traced engine, the other checks stay.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0";
    int killed = 0, killedWithResult = 0;
    for (int n = 1; n <= 200; ++n) {
        WriteText(dir.path / "tolvane.tre", fixture);
        const std::string when = "pwrite64:signal=KILL:when=" + std::to_string(n);
        const int status = Wait(Start(dir.path,
                                      {"env", asanOptions, "strace", "-f", "-qq", "-o", "/dev/null", "-P", "tolvane.tre", "-e",
                                       "trace=pwrite64", "-e", "inject=" + when, TOLVANE_ENGINE_PATH},
                                      dir.path / "b.txt", dir.path / "b.err", dir.path / "b.out"));
        // strace ends as its engine ended: killed, or done when the game has
        // fewer writes than n.
        const bool wasKilled = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
        {
            LearnTree next((dir.path / "tolvane.tre").string());
            ASSERT_TRUE(next.OpenForUpdate());
        }
        const TreeListing after = ListTree(dir.path);
        SCOPED_TRACE("killed at write " + std::to_string(n) + "\n" + after.text);
        EXPECT_EQ(after.status, 0);
        for (int record : before.reached) EXPECT_TRUE(after.reached.count(record)) << record;
        // The game ends when its opponent quits, which is White's win.
        const std::string output = ReadBytes(dir.path / "b.out");
        WritePgn(dir.path / "game.pgn", output, repliesB, "1-0");
        const bool withResult = CheckResults(dir.path) == 0;
        const std::string withText = ReadBytes(dir.path / "results.txt");
        WritePgn(dir.path / "game.pgn", output, repliesB, "*");
        const bool withoutResult = CheckResults(dir.path) == 0;
        // Both when none of the game is in the tree yet.
        EXPECT_TRUE(withResult || withoutResult) << withText << ReadBytes(dir.path / "results.txt");
        if (!wasKilled) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_TRUE(withResult);
            break;
        }
        ++killed;
        killedWithResult += withResult && !withoutResult;
    }
    // A game of eight moves files each of them and its result: many writes,
    // and the kills inside the result's writes complete it.
    EXPECT_GT(killed, 16);
    EXPECT_GT(killedWithResult, 1);
    RecordProperty("killed", killed);
}

}  // namespace
