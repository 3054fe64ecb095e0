// The sound player picks the first command-line player that works, with
// stand-in players on the search path that note their arguments.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "ui_test_support.h"

namespace {

using namespace ui_test;

// Makes bin inside the test's own directory the whole search path, so a real player installed on
// the machine is never found. The base class has already changed into that directory, which is why
// relative names work here and in the scripts.
class SoundPlayerTest : public FrontEndTest {
protected:
    SoundPlayerTest() {
        if (const char* path = std::getenv("PATH")) savedPath = path;
        std::filesystem::create_directory("bin");
        ::setenv("PATH", (dir / "bin").c_str(), 1);
    }
    // Runs before the base destructor removes the directory that PATH points into.
    ~SoundPlayerTest() override { ::setenv("PATH", savedPath.c_str(), 1); }

    // A player that notes its name and arguments in players.txt, then runs the rest.
    static void FakePlayer(const char* name, const std::string& then) {
        const auto file = std::filesystem::path("bin") / name;
        // The stream is a temporary, closed at the end of this statement; a script still open for
        // writing could not be executed. The script needs nothing from PATH, since echo is built
        // into the shell. Writing the same name again replaces the player.
        std::ofstream(file) << "#!/bin/sh\necho \"" << name << " $*\" >> players.txt\n" << then << "\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
    // The log grows through the whole test, so each comparison lists the calls since its start.
    static std::string Tried() { return ReadFile("players.txt"); }

    std::string savedPath;
    SoundPlayer player;
};

TEST_F(SoundPlayerTest, AFailingPlayerGivesWayAndTheWorkingOneIsKept) {
    FakePlayer("paplay", "echo 'Connection refused' >&2; exit 1");
    // In the scripts $1 is "-q" and $2 the sound file, except for paplay, which gets the file
    // alone. The last command's status is the player's exit status, so aplay fails for bad.wav
    // only.
    FakePlayer("aplay", "echo noise; echo chatter >&2; [ \"$2\" != bad.wav ]");
    FakePlayer("play", "exit 0");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(player.Play("e.wav"));
    EXPECT_TRUE(player.Play("4.wav"));
    EXPECT_FALSE(player.Play("bad.wav")) << "a word the kept player cannot play is lost";
    EXPECT_TRUE(player.Play("mate.wav"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing of a player reaches the GUI";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // paplay is tried once and play not at all: one failure of the kept player does not start the
    // search again.
    EXPECT_EQ(Tried(), "paplay e.wav\naplay -q e.wav\naplay -q 4.wav\naplay -q bad.wav\naplay -q mate.wav\n");
}

TEST_F(SoundPlayerTest, MissingPlayersAreSkipped) {
    FakePlayer("play", "exit 0");
    EXPECT_TRUE(player.Play("e.wav"));
    EXPECT_EQ(Tried(), "play -q e.wav\n");
}

TEST_F(SoundPlayerTest, WhenNoneWorksOneWarningAndSilence) {
    for (const char* name : {"paplay", "aplay", "play"}) FakePlayer(name, "exit 1");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(player.Play("e.wav"));
    EXPECT_FALSE(player.Play("4.wav"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "*** Warning:  No sound player (paplay, aplay, play) could play 'e.wav'; moves are not spoken\n");
    EXPECT_EQ(Tried(), "paplay e.wav\naplay -q e.wav\nplay -q e.wav\n") << "none is tried again";

    // A new object is needed, as the first one has already given up and would stay silent.
    SoundPlayer nothingOnPath;
    std::filesystem::remove_all("bin");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(nothingOnPath.Play("e.wav"));
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

// A wave header: 8000 bytes a second and `bytes` of sound.
void WriteWave(const char* name, std::uint32_t bytes) {
    std::string header = "RIFF....WAVEfmt ";
    // Appends a number low byte first: 8000 is 0x1F40 and becomes 40 1F 00 00.
    const auto put = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) header.push_back(char(value >> (8 * i) & 0xFF));
    };
    put(16, 4);
    // These six fields add up to the 16 bytes announced above. The second 8000 is the byte rate,
    // so 4000 bytes of sound last 4000 / 8000 = 0.5 seconds.
    put(1, 2), put(1, 2), put(8000, 4), put(8000, 4), put(1, 2), put(8, 2);
    header += "data";
    put(bytes, 4);
    std::ofstream(name, std::ios::binary) << header << std::string(bytes, '\x80');
}

TEST_F(SoundPlayerTest, LengthOfAWaveFile) {
    WriteWave("half.wav", 4000);
    EXPECT_DOUBLE_EQ(WaveSeconds("half.wav"), 0.5);
    // A file too short to hold a header counts as length 0, the same as a missing one.
    WriteFile("short.wav", "RIFF");
    EXPECT_EQ(WaveSeconds("short.wav"), 0);
    EXPECT_EQ(WaveSeconds("missing.wav"), 0);
}

TEST_F(SoundPlayerTest, APlayerThatHangsIsCutOff) {
    WriteWave("e.wav", 800);  // a tenth of a second
    // exec puts sleep in the shell's own process, so ending the player leaves no sleeping child
    // behind. The full path is needed because PATH holds only bin.
    FakePlayer("paplay", "exec /bin/sleep 60");
    FakePlayer("aplay", "exit 0");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(player.Play("e.wav"));
    // The sound and two seconds' grace, not the minute the player would take.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(Tried(), "paplay e.wav\naplay -q e.wav\n");

    // The kept player hangs on a later word: it is given up for the next.
    FakePlayer("aplay", "[ \"$2\" != e.wav ] || exec /bin/sleep 60");
    FakePlayer("play", "exit 0");
    EXPECT_TRUE(player.Play("e.wav"));
    // aplay would now accept this file, but play has become the kept player and is called
    // directly.
    EXPECT_TRUE(player.Play("4.wav"));
    EXPECT_EQ(Tried(), "paplay e.wav\naplay -q e.wav\naplay -q e.wav\nplay -q e.wav\nplay -q 4.wav\n");
}

}  // namespace
