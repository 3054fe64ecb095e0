// The learning file as something other processes, a full disk and a hostile
// directory can get at: locking, torn records, failed writes, links, FIFOs and
// read-only files.
#include "knowledge/learning_tree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "knowledge/tree_report.h"
#include "core/random.h"
#include "test_games.h"

namespace {

using namespace knowledge_test;
using enum SearchedMoveOutcome;
namespace fs = std::filesystem;

constexpr int Rec = 36;

class LearnFileTest : public LearnTreeFixture {
protected:
    int TreeStatus() {
        std::FILE* sink = std::fopen("/dev/null", "w");
        const int status = PrintLearnTree(file, sink, sink);
        std::fclose(sink);
        return status;
    }
};

TEST_F(LearnFileTest, AHeldLockIsWaitedForAndAnOperationSkippedWhenItStaysHeld) {
    ASSERT_EQ(Store("e2e4", "e7e5", 500, 10), StoredAnew);
    {
        LearnTree holder(file);
        ASSERT_TRUE(holder.OpenForUpdate());
        // Released while the store waits for it: the store goes ahead.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            holder.Close();
        });
        EXPECT_EQ(Store("e2e4", "c7c5", 500, 10), StoredAnew);
        release.join();
    }
    const Bytes stored = ReadFile(file);
    EXPECT_EQ(stored.size(), 3u * Rec);

    LearnTree holder(file);
    ASSERT_TRUE(holder.OpenForUpdate());
    ChessBoard board;
    Play(board, "e2e4");
    LearnTree waiting(file);
    waiting.lockWaitMilliseconds = 100;
    EXPECT_EQ(waiting.RecordSearchedMove(board, Legal(board, "d7d5"), 500, 10), NotStored);
    EXPECT_TRUE(waiting.lockRefused);
    Move picked;
    EXPECT_FALSE(waiting.PickLearnedMove(board, picked, 0, LegalMoves(board), random));
    EXPECT_TRUE(waiting.lockRefused);
    waiting.RecordGameResult(board, WhiteWins);
    EXPECT_EQ(ReadFile(file), stored);
    // A reader waits for a writer too.
    EXPECT_FALSE(waiting.OpenForReading());
    holder.Close();
    EXPECT_TRUE(waiting.OpenForReading());
}

// A record cut short by a truncation or a full disk: the whole records are
// used, and the first operation that may write takes the torn one out of its
// list and cuts it off, so the file is sound again and grows from there.
TEST_F(LearnFileTest, ATornLastRecordIsUnlinkedAndCutOff) {
    ChessBoard initial;
    ChessBoard afterE4;
    Play(afterE4, "e2e4");
    Bytes whole;
    Append(whole, {Legal(initial, "e2e4"), 0, 0, 2, -1});
    Append(whole, {Legal(afterE4, "e7e5"), 500, 0, -1, -1, 10, 1});
    Append(whole, {Legal(afterE4, "c7c5"), 500, 0, -1, 1, 10, 1});  // heads e2-e4's list
    struct Case {
        std::size_t tail;            // bytes of record 2 left
        std::int32_t headAfterE4;    // record 0's firstReply once healed
    };
    // With its links still there, the torn record's list goes on without it;
    // without them, the rest of its list is lost (and reported as unlinked).
    const Case cases[] = {{35, 1}, {20, 1}, {19, -1}, {1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        const Bytes torn(whole.begin(), whole.begin() + 2 * Rec + std::ptrdiff_t(c.tail));
        WriteFile(file, torn);
        {
            LearnTree reader(file);
            ASSERT_TRUE(reader.OpenForReading());
            EXPECT_EQ(reader.RecordCount(), 2);
            EXPECT_EQ(reader.TornTail(), int(c.tail));
        }
        EXPECT_EQ(ReadFile(file), torn) << "reading changes nothing";

        Move picked;
        EXPECT_EQ(Pick("e2e4", 500, picked), c.headAfterE4 == 1);
        Bytes healed = ReadFile(file);
        ASSERT_EQ(healed.size(), 2u * Rec);
        EXPECT_EQ(Read32(healed, 0, FirstReply), c.headAfterE4);
        EXPECT_EQ(TreeStatus(), c.headAfterE4 == 1 ? 0 : 1);

        EXPECT_EQ(Store("e2e4", "d7d5", 500, 10), StoredAnew);
        healed = ReadFile(file);
        ASSERT_EQ(healed.size(), 3u * Rec);
        EXPECT_EQ(Read32(healed, 0, FirstReply), 2);
        EXPECT_EQ(Read32(healed, 2, NextAlternative), c.headAfterE4);
    }
    // Storing and results heal the file just as picks do.
    for (int op = 0; op < 2; ++op) {
        WriteFile(file, Bytes(whole.begin(), whole.end() - 1));
        if (op == 0) EXPECT_EQ(Store("d2d4", "d7d5", 500, 10), StoredAnew);
        else Result("e2e4 e7e5", WhiteWins);
        const Bytes healed = ReadFile(file);
        EXPECT_EQ(healed.size() % Rec, 0u);
        EXPECT_EQ(Read32(healed, 0, FirstReply), 1);
        EXPECT_EQ(TreeStatus(), 0);
    }
}

// A write that fails (here at a file-size limit, as at a full disk) leaves the
// file as it was and says so.
TEST_F(LearnFileTest, AFailedAppendLeavesTheFileAsItWas) {
    ASSERT_EQ(Store("e2e4", "e7e5", 500, 10), StoredAnew);
    const Bytes before = ReadFile(file);
    struct rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    for (rlim_t room : {rlim_t(0), rlim_t(50)}) {  // no byte, or part of the three new records
        SCOPED_TRACE(room);
        tight.rlim_cur = before.size() + room;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
        // Standard error into a pipe: a captured file would meet the limit too.
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        std::fflush(stderr);
        const int savedStderr = dup(2);
        dup2(pipeEnds[1], 2);
        const SearchedMoveOutcome stored = Store("e2e4 e7e5 g1f3", "b8c6", 500, 10);
        dup2(savedStderr, 2);
        close(savedStderr);
        close(pipeEnds[1]);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
        std::string warning;
        char buffer[512];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) warning.append(buffer, std::size_t(n));
        close(pipeEnds[0]);
        EXPECT_EQ(stored, NotStored);
        EXPECT_EQ(ReadFile(file), before);
        EXPECT_NE(warning.find("*** Warning:  Cannot write to file '" + file + "'"), std::string::npos) << warning;
    }
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(Store("e2e4 e7e5 g1f3", "b8c6", 500, 10), StoredAnew);
    EXPECT_EQ(TreeStatus(), 0);
}

// Anything but a regular file under the name is no learning file: nothing is
// written through a link, nothing waits on a FIFO.
TEST_F(LearnFileTest, LinksFifosAndDirectoriesAreNoLearningFile) {
    const std::string victim = dir.File("victim");
    struct Case {
        const char* name;
        void (*plant)(const std::string& file, const std::string& victim);
    };
    const Case cases[] = {
        {"link to a file", [](const std::string& f, const std::string& v) { fs::create_symlink(v, f); }},
        {"dangling link", [](const std::string& f, const std::string&) { fs::create_symlink("nowhere", f); }},
        {"FIFO", [](const std::string& f, const std::string&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }},
        {"directory", [](const std::string& f, const std::string&) { fs::create_directory(f); }},
    };
    // A victim holding a sound tree, so that following the link would work.
    ASSERT_EQ(Store("e2e4", "e7e5", 500, 10), StoredAnew);
    fs::rename(file, victim);
    const Bytes victimBytes = ReadFile(victim);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant(file, victim);
        const auto type = fs::symlink_status(file).type();
        EXPECT_EQ(Store("e2e4", "c7c5", 500, 10), NotStored);
        Move picked;
        EXPECT_FALSE(Pick("e2e4", 0, picked));
        Result("e2e4 e7e5", WhiteWins);
        EXPECT_EQ(TreeStatus(), 2);
        EXPECT_EQ(fs::symlink_status(file).type(), type);
        EXPECT_EQ(ReadFile(victim), victimBytes);
        EXPECT_FALSE(fs::exists(dir.File("nowhere")));
        fs::remove_all(file);
    }
}

// A learning file that cannot be written (a read-only folder, a file of
// someone else's) still gives its moves; only the use is not counted.
TEST_F(LearnFileTest, AReadOnlyFileIsStillPickedFrom) {
    ASSERT_EQ(Store("e2e4", "e7e5", 500, 10), StoredAnew);
    const Bytes before = ReadFile(file);
    fs::permissions(dir.path, fs::perms(0755));
    fs::permissions(file, fs::perms(0644));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Permissions do not stop the superuser: become nobody instead.
        if (geteuid() == 0) {
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(90);
        } else if (chmod(file.c_str(), 0444) != 0 || chmod(dir.path.c_str(), 0555) != 0) {
            _exit(90);
        }
        // A temporary folder inside a private one keeps nobody out altogether.
        if (access(file.c_str(), R_OK) != 0) _exit(95);
        ChessBoard board;
        Move e4;
        if (!FindCoordinateMove(board, "e2e4", e4)) _exit(91);
        UnmoveInfo info;
        board.MakeWhiteMove(e4, info, true, true);
        MoveList legal;
        board.GenBlackMoves(legal);
        LearnTree tree(file);
        Move picked;
        if (!tree.PickLearnedMove(board, picked, 500, legal, random)) _exit(92);
        if (tree.IsWritable() || picked.dest != 78) _exit(93);  // e7-e5, read only
        tree.Close();
        if (tree.RecordSearchedMove(board, legal.m[0], 500, 10) != NotStored) _exit(94);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    fs::permissions(dir.path, fs::perms(0755));
    fs::permissions(file, fs::perms(0644));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == 95) GTEST_SKIP() << "the test folder cannot be read by another user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "90 no read-only set-up, 92 no pick, 93 not read only, 94 stored";
    EXPECT_EQ(ReadFile(file), before) << "the use is not counted";
}

}  // namespace
