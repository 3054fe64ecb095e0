#include <gtest/gtest.h>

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
    for (char c : bytes) unsignedBytes.push_back(static_cast<unsigned char>(c));
    EXPECT_EQ(unsignedBytes, (std::vector<int>{42, 66, 0, 0, 102, 78, 0xD4, 0xFE}));
}

TEST_F(WorkingFilesTest, GameFileStoresSpecialMovesAsTheHistoryHasThem) {
    ChessBoard board;
    FromFen(board, "r3k2r/6P1/8/8/8/8/8/R3K2R w KQkq - 0 1");
    Play(board, "e1g1 e8c8 g7g8n");
    ASSERT_TRUE(SaveGameFile(board, "chess.gam"));
    const std::string bytes = ReadFile("chess.gam");
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xB0);
    EXPECT_EQ(static_cast<unsigned char>(bytes[5]), 0xC0);
    EXPECT_EQ(static_cast<unsigned char>(bytes[9]), 0x81);
    EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 104);  // g7
}

TEST_F(WorkingFilesTest, GameFileInPlaceOfADirectoryIsNotWritten) {
    std::filesystem::create_directory("chess.gam");
    ChessBoard board;
    EXPECT_FALSE(SaveGameFile(board, "chess.gam"));
    EXPECT_TRUE(std::filesystem::is_directory("chess.gam"));
    DeleteWorkingFile("chess.gam");
    EXPECT_TRUE(std::filesystem::is_directory("chess.gam")) << "a directory is never deleted";
}

TEST_F(WorkingFilesTest, StartUpCounter) {
    struct Case {
        const char* before;  // nullptr: no file
        unsigned long read;
        const char* after;
    };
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
