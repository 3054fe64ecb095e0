// The learning file against what really happens to it: two engines playing at
// once in one folder, and an engine killed after any single write. After each
// round the developer tool must find the tree sound.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "hardening_support.h"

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
// standard output to /dev/null, standard error to a file.
pid_t Start(const fs::path& dir, const std::vector<std::string>& command, const fs::path& input,
            const fs::path& errors) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    const int in = ::open(input.c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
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

// Kills the engine at its n-th write to the learning file, for every n of a
// game, and lists the tree after each: at every point it must be sound, with
// everything it held before still reached. Records appended by the write cut
// short may be left unreached; nothing else may be.
TEST(LearningFileTest, AnEngineKilledAfterAnyWriteLeavesASoundTree) {
    // strace needs to be there and allowed to trace (a container may forbid it).
    if (std::system("strace -f -qq -o /dev/null true > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "strace is not installed or may not trace here";
    ScratchDir dir;
    WriteText(dir.path / "a.txt", GameA);
    WriteText(dir.path / "b.txt", GameB);
    // The tree of one game, then every prefix of the writes of the other.
    ASSERT_EQ(Wait(Start(dir.path, {TOLVANE_ENGINE_PATH}, dir.path / "a.txt", dir.path / "a.err")), 0);
    const std::string fixture = ReadBytes(dir.path / "tolvane.tre");
    const TreeListing before = ListTree(dir.path);
    ASSERT_EQ(before.status, 0) << before.text;

    int killed = 0;
    for (int n = 1; n <= 200; ++n) {
        WriteText(dir.path / "tolvane.tre", fixture);
        const std::string when = "pwrite64:signal=KILL:when=" + std::to_string(n);
        const int status = Wait(Start(dir.path,
                                      {"strace", "-f", "-qq", "-o", "/dev/null", "-P", "tolvane.tre", "-e",
                                       "trace=pwrite64", "-e", "inject=" + when, TOLVANE_ENGINE_PATH},
                                      dir.path / "b.txt", dir.path / "b.err"));
        // strace ends as its engine ended: killed, or done when the game has
        // fewer writes than n.
        const bool wasKilled = WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
        const TreeListing after = ListTree(dir.path);
        SCOPED_TRACE("killed at write " + std::to_string(n) + "\n" + after.text);
        EXPECT_TRUE(after.status == 0 || (after.status == 1 && after.text.find("damaged") == std::string::npos));
        for (int record : before.reached) EXPECT_TRUE(after.reached.count(record)) << record;
        if (!wasKilled) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(after.status, 0);
            break;
        }
        ++killed;
    }
    // A game of eight moves files each of them and its result: many writes.
    EXPECT_GT(killed, 16);
    RecordProperty("killed", killed);
}

}  // namespace
