/*
 * Checks the two files kept in the working directory: chess.gam, which holds the game's moves, and
 * tolvane.id, which counts start-ups. The tests pin the exact bytes written, then what happens
 * when a name is taken by something other than a regular file, when a write fails, and when the
 * counter's text is odd. In the failing cases the old contents must survive and the caller still
 * gets a usable answer: false from SaveGameFile, a number from CountStartUp.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ui/game_file.h"
#include "ui/working_files.h"
#include "ui_test_support.h"

namespace {

using namespace ui_test;

using WorkingFilesTest = FrontEndTest;

TEST_F(WorkingFilesTest, GameFileHoldsFourBytesPerPly) {
    ChessBoard board;
    ASSERT_TRUE(SaveGameFile(board, "chess.gam"));
    EXPECT_EQ(ReadFile("chess.gam"), "");  // exists, empty, before the first move

    Play(board, "e2e4");
    Move reply = Legal(board, "e7e5");
    reply.score = -300;  // a searched move keeps its score, low byte first
    MakeMove(board, reply);
    ASSERT_TRUE(SaveGameFile(board, "chess.gam"));
    const std::string bytes = ReadFile("chess.gam");
    ASSERT_EQ(bytes.size(), 8u);
    std::vector<int> unsignedBytes;
    // Goes through unsigned char because a plain char may be signed, and 0xD4 would then compare
    // as -44.
    for (char c : bytes) unsignedBytes.push_back(static_cast<unsigned char>(c));
    // Each ply is source, dest and a two-byte score. e2 is 26 + 12 + 4 = 42 and e4 is 26 + 36 + 4
    // = 66; -300 is 0xFED4, stored as D4 FE.
    EXPECT_EQ(unsignedBytes, (std::vector<int>{42, 66, 0, 0, 102, 78, 0xD4, 0xFE}));
}

TEST_F(WorkingFilesTest, GameFileStoresSpecialMovesAsTheHistoryHasThem) {
    ChessBoard board;
    FromFen(board, "r3k2r/6P1/8/8/8/8/8/R3K2R w KQkq - 0 1");
    Play(board, "e1g1 e8c8 g7g8n");
    ASSERT_TRUE(SaveGameFile(board, "chess.gam"));
    const std::string bytes = ReadFile("chess.gam");
    ASSERT_EQ(bytes.size(), 12u);
    // Bytes 1, 5 and 9 are the dest bytes of the three plies. They hold codes for castling on
    // either side and for promotion to a knight, not the squares reached.
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xB0);
    EXPECT_EQ(static_cast<unsigned char>(bytes[5]), 0xC0);
    EXPECT_EQ(static_cast<unsigned char>(bytes[9]), 0x81);
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 104);  // g7
}

// Anything but a regular file under a working file's name: nothing is written
// through it or into it, and the counter neither blocks nor follows.
TEST_F(WorkingFilesTest, NamesTakenByDirectoriesLinksAndFifosAreNotWritten) {
    WriteFile("victim", "precious\n");
    struct Case {
        const char* name;
        void (*plant)(const char* name);
    };
    const Case cases[] = {
        {"directory", [](const char* name) { std::filesystem::create_directory(name); }},
        {"link", [](const char* name) { std::filesystem::create_symlink("victim", name); }},
        {"dangling link", [](const char* name) { std::filesystem::create_symlink("target", name); }},
        {"FIFO", [](const char* name) { ASSERT_EQ(::mkfifo(name, 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both names are planted, so each kind of obstacle is tried against the game file and the
        // counter.
        for (const char* name : {"chess.gam", "tolvane.id"}) c.plant(name);
        ChessBoard board;
        Play(board, "e2e4");
        EXPECT_FALSE(SaveGameFile(board, "chess.gam"));
        ::testing::internal::CaptureStdout();
        // With no readable counter the count starts at 1, as for a missing file, even though the
        // next value cannot be stored.
        EXPECT_EQ(CountStartUp(), 1u);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Cannot open unique tag file 'tolvane.id' for write!\n");
        EXPECT_EQ(ReadFile("victim"), "precious\n");
        // Writing through the dangling link would have created this file.
        EXPECT_FALSE(Exists("target"));
        // symlink_status looks at the link itself, where status would report on the file it names.
        // The type is taken before the deletion to compare with what remains.
        const auto type = std::filesystem::symlink_status("chess.gam").type();
        DeleteWorkingFile("chess.gam");
        // A directory is never deleted; a link or FIFO goes, and never what a link names.
        EXPECT_EQ(std::filesystem::symlink_status("chess.gam").type(),
                  type == std::filesystem::file_type::directory ? type : std::filesystem::file_type::not_found);
        // The directory is still there by design and would block the next case.
        std::filesystem::remove_all("chess.gam");
        std::filesystem::remove_all("tolvane.id");
    }
}

// A write that fails (a file-size limit stands in for a full disk) leaves the
// game file and the counter as they were, with a warning.
TEST_F(WorkingFilesTest, AFailedWriteLeavesTheFileAsItWas) {
    ChessBoard board;
    Play(board, "e2e4 e7e5");
    ASSERT_TRUE(SaveGameFile(board, "chess.gam"));
    const std::string game = ReadFile("chess.gam");
    WriteFile("tolvane.id", "99\n");
    Play(board, "g1f3 b8c6");

    struct rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises this signal, which would end the test program by default;
    // ignored, it lets the write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    std::fflush(stderr);
    const int savedStderr = dup(2);
    // The warnings go to a pipe, as the size limit applies to files and would cut short a capture
    // kept in one. Two short lines fit in the pipe without a reader.
    dup2(pipeEnds[1], 2);
    struct rlimit tight = saved;
    // The new game needs 16 bytes and the counter "100" with its newline 4. Only the soft limit is
    // lowered, so it can be raised again.
    tight.rlim_cur = 3;  // less than either file needs now
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const bool saved1 = SaveGameFile(board, "chess.gam");
    ::testing::internal::CaptureStdout();
    const unsigned long count = CountStartUp();
    ::testing::internal::GetCapturedStdout();
    // Limit, signal and stderr are put back before the results are checked, so a failure can be
    // reported normally.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, oldHandler);
    dup2(savedStderr, 2);
    close(savedStderr);
    // The last write end has to be closed, or the read loop below would wait for ever instead of
    // seeing the end.
    close(pipeEnds[1]);
    std::string warnings;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) warnings.append(buffer, std::size_t(n));
    close(pipeEnds[0]);

    EXPECT_FALSE(saved1);
    EXPECT_EQ(ReadFile("chess.gam"), game);
    // The caller gets the number read, though 100 could not be stored.
    EXPECT_EQ(count, 99u);
    EXPECT_EQ(ReadFile("tolvane.id"), "99\n");
    EXPECT_EQ(warnings, "*** Warning:  Cannot write to file 'chess.gam'\n"
                        "*** Warning:  Cannot write to file 'tolvane.id'\n");
    ASSERT_TRUE(SaveGameFile(board, "chess.gam"));
    EXPECT_EQ(ReadFile("chess.gam").size(), 16u);
}

TEST_F(WorkingFilesTest, StartUpCounter) {
    struct Case {
        const char* before;  // nullptr: no file
        unsigned long read;
        const char* after;
    };
    // The number read is returned and the next one stored. Leading blanks are passed over and text
    // after the digits is dropped; without digits the count starts at 1. ULONG_MAX + 1 wraps to 0.
    const Case cases[] = {
        {nullptr, 1, "2\n"},
        {"2\n", 2, "3\n"},
        {"  41 and more", 41, "42\n"},
        {"not a number\n", 1, "2\n"},
        {"", 1, "2\n"},
        {"99999999999999999999999999\n", ULONG_MAX, "0\n"},  // saturates, then counts on
    };
    for (const Case& c : cases) {
        std::filesystem::remove("tolvane.id");
        if (c.before) WriteFile("tolvane.id", c.before);
        EXPECT_EQ(CountStartUp(), c.read) << (c.before ? c.before : "(none)");
        EXPECT_EQ(ReadFile("tolvane.id"), c.after);
    }
}

}  // namespace
