// Working files that are damaged or cannot be used: the engine plays its game
// all the same, says nothing about them on the protocol stream, and leaves a
// damaged learning file as it found it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "core/board.h"
#include "engine_session.h"
#include "hardening_support.h"

namespace {

namespace fs = std::filesystem;
using namespace hardening;

std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = char(generator() & 0xFF);
    return bytes;
}

struct DamageCase {
    const char* name;
    const char* clock;  // "st 1": a timed search, which uses the learning file; "sd 1": it does not
    std::function<void(const fs::path&)> prepare;
    std::function<void(const fs::path&)> check;
    const char* errors = "";  // standard error
};

void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

const std::string RaggedTree = RandomBytes(1000, 1);    // not a whole number of records
const std::string RecordsTree = RandomBytes(36 * 40, 2);  // whole records, links at random
constexpr std::uintmax_t SparseTreeSize = std::uintmax_t(INT32_MAX) * 36;

// A link under name to the file "victim", which holds contents.
std::function<void(const fs::path&)> PlantLink(const char* name, const char* contents) {
    return [=](const fs::path& d) {
        WriteFile(d / "victim", contents);
        fs::create_symlink("victim", d / name);
    };
}

std::function<void(const fs::path&)> LinkUntouched(const char* name, const char* contents) {
    return [=](const fs::path& d) {
        EXPECT_EQ(ReadBytes(d / "victim"), contents);
        EXPECT_TRUE(fs::is_symlink(d / name));
    };
}

const DamageCase Cases[] = {
    {"learning file is a directory", "st 1", [](const fs::path& d) { fs::create_directory(d / "tolvane.tre"); },
     [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "tolvane.tre")); }},
    // The torn last record is cut off, once, with a warning; the whole
    // records (which no link names) stay as they were.
    {"learning file of random bytes", "st 1", [](const fs::path& d) { WriteFile(d / "tolvane.tre", RaggedTree); },
     [](const fs::path& d) { EXPECT_EQ(ReadBytes(d / "tolvane.tre"), RaggedTree.substr(0, 1000 / 36 * 36)); },
     "*** Warning:  File 'tolvane.tre' ends inside a record; the incomplete record is ignored\n"},
    {"learning file of random records", "st 1", [](const fs::path& d) { WriteFile(d / "tolvane.tre", RecordsTree); },
     [](const fs::path& d) { EXPECT_EQ(ReadBytes(d / "tolvane.tre"), RecordsTree); }},
    // As many records as a link can name, all zero and taking no space: record
    // 0 names itself as its next alternative. Each walk gives up within the
    // longest list a position can have, not after two thousand million steps.
    {"learning file of the most records, all zero", "st 1",
     [](const fs::path& d) { fs::resize_file((WriteFile(d / "tolvane.tre", ""), d / "tolvane.tre"), SparseTreeSize); },
     [](const fs::path& d) { EXPECT_EQ(fs::file_size(d / "tolvane.tre"), SparseTreeSize); }},
    {"start counter beyond any number", "sd 1",
     [](const fs::path& d) { WriteFile(d / "tolvane.id", "99999999999999999999999999\n"); },
     [](const fs::path& d) { EXPECT_TRUE(std::regex_match(ReadBytes(d / "tolvane.id"), std::regex("[0-9]+\n"))); }},
    {"start counter at its largest value", "sd 1",
     [](const fs::path& d) { WriteFile(d / "tolvane.id", "18446744073709551615\n"); },
     [](const fs::path& d) { EXPECT_TRUE(std::regex_match(ReadBytes(d / "tolvane.id"), std::regex("[0-9]+\n"))); }},
    {"start counter of random bytes", "sd 1", [](const fs::path& d) { WriteFile(d / "tolvane.id", RandomBytes(64, 3)); },
     [](const fs::path& d) { EXPECT_EQ(ReadBytes(d / "tolvane.id"), "2\n"); }},
    {"no start counter", "sd 1", [](const fs::path&) {},
     [](const fs::path& d) { EXPECT_EQ(ReadBytes(d / "tolvane.id"), "2\n"); }},
    // Names taken by something planted in the folder: nothing is written
    // through a link, created at a dangling link's target or waited on.
    {"start counter a link to another file", "sd 1", PlantLink("tolvane.id", "7\n"), LinkUntouched("tolvane.id", "7\n")},
    {"start counter a dangling link", "sd 1", [](const fs::path& d) { fs::create_symlink("target", d / "tolvane.id"); },
     [](const fs::path& d) {
         EXPECT_FALSE(fs::exists(d / "target"));
         EXPECT_TRUE(fs::is_symlink(d / "tolvane.id"));
     }},
    {"start counter a FIFO", "sd 1", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "tolvane.id").c_str(), 0600), 0); },
     [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "tolvane.id")); }},
    {"learning file a link to another file", "st 1", PlantLink("tolvane.tre", ""), LinkUntouched("tolvane.tre", "")},
    {"learning file a FIFO", "st 1", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "tolvane.tre").c_str(), 0600), 0); },
     [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "tolvane.tre")); }},
};

// Links planted while a game runs, where the engine keeps writing: the game
// file and the game log. The files they name are left as they were.
TEST(DamagedFilesTest, LinksPlantedDuringAGameAreNotFollowed) {
    char pattern[] = "/tmp/tolvane-planted-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    WriteFile(dir / "victim", "precious\n");
    {
        EngineSession engine(dir);
        engine.Send("sd 1\n");
        ASSERT_TRUE(engine.WaitFor("Type 'quit'"));
        // Renamed into place: the engine may be writing the file right now.
        for (const char* name : {"chess.gam", "gamelog.txt"}) {
            fs::create_symlink("victim", dir / "planted");
            fs::rename(dir / "planted", dir / name);
        }
        engine.Send("e2e4\nd2d4\nquit\n");
        EXPECT_EQ(engine.Finish(), 0);
        EXPECT_EQ(MoveLines(engine.Output()).size(), 2u) << engine.Output();
        // The log's link may have been deleted (searches start the log
        // afresh); while it stood, each move warned that it was not logged.
        EXPECT_TRUE(std::regex_match(engine.ErrorOutput(),
                                     std::regex("(\\*\\*\\* Warning:  Cannot append to file 'gamelog.txt'\n)*")))
            << engine.ErrorOutput();
    }
    EXPECT_EQ(ReadBytes(dir / "victim"), "precious\n");
    EXPECT_TRUE(fs::is_symlink(dir / "chess.gam"));
    fs::remove_all(dir);
    fs::remove(dir.string() + ".stderr");
}

TEST(DamagedFilesTest, PlayGoesOn) {
    for (const DamageCase& c : Cases) {
        SCOPED_TRACE(c.name);
        char pattern[] = "/tmp/tolvane-damaged-XXXXXX";
        const fs::path dir = ::mkdtemp(pattern);
        c.prepare(dir);
        {
            // The engine as White; the replies leave the opening book at once,
            // so the engine searches, and with a clock it consults its learning file.
            EngineSession engine(dir);
            engine.Send(std::string(c.clock) + "\nwhite\ng7g5\nf7f6\nquit\nquit\n");
            EXPECT_EQ(engine.Finish(), 0);
            EXPECT_EQ(engine.ErrorOutput(), c.errors);
            const std::vector<std::string> moves = MoveLines(engine.Output());
            ASSERT_EQ(moves.size(), 3u) << engine.Output();
            ChessBoard board;
            const std::string replies[] = {"g7-g5", "f7-f6"};
            for (std::size_t i = 0; i < moves.size(); ++i) {
                Move move;
                UnmoveInfo info;
                ASSERT_TRUE(FindMoveByText(board, moves[i], move)) << moves[i];
                board.MakeWhiteMove(move, info, true, true);
                if (i == 2) break;
                ASSERT_TRUE(FindMoveByText(board, replies[i], move));
                board.MakeBlackMove(move, info, true, true);
            }
        }
        c.check(dir);
        fs::remove_all(dir);
        fs::remove(dir.string() + ".stderr");
    }
}

}  // namespace
