// The voice made by tools/make-voice.sh: a complete set of word files that the
// engine accepts, and the words it plays for its own move.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine_session.h"
#include "core/notation.h"
#include "hardening_support.h"
#include "ui/speech.h"

namespace {

namespace fs = std::filesystem;
using namespace hardening;

// Each test gets a temporary base directory, with the generated word files in its voice
// subdirectory and room beside it for helper programs.
class VoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves base empty, which is why TearDown tests for that before removing
        // anything.
        if (std::system("command -v espeak-ng >/dev/null 2>&1") != 0) GTEST_SKIP() << "espeak-ng is not installed";
        char pattern[] = "/tmp/tolvane-voice-XXXXXX";
        base = ::mkdtemp(pattern);
        dir = base / "voice";
        const std::string command =
            std::string(TOLVANE_SOURCE_DIR) + "/tools/make-voice.sh '" + dir.string() + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    void TearDown() override {
        if (!base.empty()) fs::remove_all(base);
    }
    fs::path base, dir;
};

// The lambda put into playSoundFile captures nothing, so it reaches the test's local list through
// this pointer.
std::vector<std::string>* spoken = nullptr;

TEST_F(VoiceTest, EveryWordIsMadeAndTheEngineSpeaksItsMove) {
    // Every file is a wave recording, "at" among them.
    std::vector<std::string> words = {"1", "2", "3", "4", "5", "6", "7", "8", "a", "b", "c", "d", "e", "f", "g", "h",
                                      "knight", "bishop", "rook", "queen", "king", "check", "ep", "mate",
                                      "movesto", "oo", "ooo", "prom", "stale", "takes", "at"};
    for (const std::string& word : words) {
        const std::string wave = ReadBytes(dir / (word + ".wav"));
        ASSERT_GT(wave.size(), 44u) << word;
        EXPECT_EQ(wave.substr(0, 4), "RIFF") << word;
        EXPECT_EQ(wave.substr(8, 4), "WAVE") << word;
    }
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    EXPECT_TRUE(CheckSoundFiles());
    fs::current_path(previous);

    // A stand-in player on the path notes the files it is given.
    const fs::path bin = base / "bin";
    fs::create_directory(bin);
    std::ofstream(bin / "paplay") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> spoken.txt\n";
    fs::permissions(bin / "paplay", fs::perms::owner_all);

    EngineSession engine(dir, bin.string());
    engine.Send("sd 1\nwhite\nquit\nquit\n");
    ASSERT_EQ(engine.Finish(), 0);
    EXPECT_EQ(engine.Output().find("unable to speak"), std::string::npos) << "the set is complete";
    std::smatch line;
    const std::string output = engine.Output();
    ASSERT_TRUE(std::regex_search(output, line, std::regex("\nmove ([^\n]+)\n"))) << output;

    std::vector<std::string> expected;
    spoken = &expected;
    playSoundFile = [](const char* file) { spoken->push_back(file); };
    // The move line is in coordinates; speech says the engine's own text.
    ChessBoard initial;
    Move move;
    ASSERT_TRUE(FindMoveByText(initial, line[1], move)) << line[1];
    char text[24];
    FormatChessMove(initial, move, text);
    SpeakMove(text);
    std::string lines;
    for (const std::string& file : expected) {
        EXPECT_TRUE(fs::exists(dir / file)) << file;
        lines += file + "\n";
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(ReadBytes(dir / "spoken.txt"), lines) << line[1];
}

}  // namespace
