// The LearnFile option against what may lie under the name: a FIFO, a link,
// a file that may only be read.
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/notation.h"
#include "knowledge/learning_tree.h"
#include "uci_test_support.h"

namespace {

namespace fs = std::filesystem;

class LearnFileOptionTest : public UciTest {
protected:
    LearnFileOptionTest() {
        char pattern[] = "/tmp/tolvane-uci-learnfile-XXXXXX";
        dir = ::mkdtemp(pattern);
    }
    ~LearnFileOptionTest() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path dir;
};

// Neither is opened, waited on or created through; learning stays off.
TEST_F(LearnFileOptionTest, AFifoOrALinkIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo((dir / "f.tre").c_str(), 0600), 0);
    fs::create_symlink("target.tre", dir / "l.tre");
    const std::string fifo = (dir / "f.tre").string(), symlink = (dir / "l.tre").string();
    EXPECT_EQ(Errors(Run("setoption name LearnFile value " + fifo)),
              std::vector<std::string>{"LearnFile: " + Quoted(fifo) + " is not a regular file; learning is off"});
    EXPECT_EQ(Errors(Run("setoption name LearnFile value " + symlink)),
              std::vector<std::string>{"LearnFile: " + Quoted(symlink) + " is a symbolic link, which is not followed; learning is off"});
    EXPECT_FALSE(fs::exists(dir / "target.tre"));
    EXPECT_EQ(Run("isready"), std::vector<std::string>{"readyok"});
    Run("setoption name OwnBook value false\nposition startpos moves e2e4\ngo movetime 100");
    EXPECT_FALSE(fs::exists(dir / "target.tre"));
    EXPECT_TRUE(fs::is_fifo(dir / "f.tre"));
}

// A file the engine may read but not write gives its moves all the same.
TEST_F(LearnFileOptionTest, AFileThatMayOnlyBeReadIsPlayedFrom) {
    const fs::path file = dir / "shared.tre";
    {
        ChessBoard board;
        Move e4, e5;
        ASSERT_TRUE(FindCoordinateMove(board, "e2e4", e4));
        UnmoveInfo info;
        board.MakeWhiteMove(e4, info, true, true);
        ASSERT_TRUE(FindCoordinateMove(board, "e7e5", e5));
        LearnTree tree(file.string());
        ASSERT_EQ(tree.RecordSearchedMove(board, e5, 100000, 1000), SearchedMoveOutcome::StoredAnew);
    }
    const auto size = fs::file_size(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    // What the engine says about the file and the move; empty when all is as it should be.
    const auto check = [&]() -> std::string {
        const auto option = Run("setoption name OwnBook value false\nsetoption name LearnFile value " + file.string());
        const auto move = Run("position startpos moves e2e4\ngo movetime 100");
        const std::string said = LineStarting(option, "info string"), learned = LineStarting(move, "info string");
        if (said == "info string LearnFile " + Quoted(file.string()) +
                        " may only be read: its moves are played, nothing is filed in it" &&
            learned == "info string learned experience move, stored score 0" && move.back().rfind("bestmove e7e5", 0) == 0)
            return "";
        return said + "\n" + learned + "\n" + move.back();
    };
    if (::geteuid() != 0) {
        EXPECT_EQ(check(), "");
    } else {
        // Permissions do not bind the superuser: the engine then runs as nobody.
        const pid_t child = ::fork();
        if (child == 0) {
            const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
            const std::string fault = dropped ? check() : "cannot run as nobody";
            if (!fault.empty()) std::fprintf(stderr, "%s\n", fault.c_str());
            ::_exit(fault.empty() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_EQ(fs::file_size(file), size);
}

}  // namespace
