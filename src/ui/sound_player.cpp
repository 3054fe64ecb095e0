#include "ui/sound_player.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

SoundPlayer soundPlayer;

namespace {

struct SoundCommand {
    const char* program;
    const char* quietOption;  // nullptr: none
};

constexpr SoundCommand SoundCommands[] = {{"paplay", nullptr}, {"aplay", "-q"}, {"play", "-q"}};
constexpr int SoundCommandCount = int(std::size(SoundCommands));

// A player may take this long beyond the sound itself to start and finish
// (a sound server's connection, opening the device) before it counts as hung.
constexpr double StartUpSeconds = 2.0;
// No recorded word is longer; a header that claims more is not believed.
constexpr double LongestWordSeconds = 5.0;

enum class PlayOutcome { Played, Failed, Hung };

// The first executable file of that name in a directory of PATH.
bool FindOnPath(const char* program, std::string& path) {
    const char* searchPath = std::getenv("PATH");
    if (searchPath == nullptr) return false;
    for (const char* start = searchPath;; ) {
        const char* end = std::strchr(start, ':');
        const std::size_t length = end ? std::size_t(end - start) : std::strlen(start);
        // An empty entry names the current directory.
        std::string candidate;
        if (length == 0) candidate.push_back('.');
        else candidate.assign(start, length);
        candidate += '/';
        candidate += program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            path = candidate;
            return true;
        }
        if (end == nullptr) return false;
        start = end + 1;
    }
}

std::uint32_t LittleEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// Runs the player on the file and waits for it, at most `seconds`; a player
// still running then is killed. Played when it ended with status 0.
PlayOutcome RunAndWait(const std::string& path, const SoundCommand& command, const char* fileName,
                       double seconds) {
    const char* argv[4] = {command.program, nullptr, nullptr, nullptr};
    int argc = 1;
    if (command.quietOption) argv[argc++] = command.quietOption;
    argv[argc] = fileName;

    const pid_t child = ::fork();
    if (child < 0) return PlayOutcome::Failed;
    if (child == 0) {
        // The engine's standard output is the GUI's pipe: nothing of the player
        // may reach it. Its complaints would repeat for every word; the engine
        // warns once instead.
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        ::execv(path.c_str(), const_cast<char* const*>(argv));
        ::_exit(127);
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? PlayOutcome::Played : PlayOutcome::Failed;
        if (done < 0 && errno != EINTR) return PlayOutcome::Failed;
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return PlayOutcome::Hung;
}

}  // namespace

double WaveSeconds(const char* fileName) {
    std::FILE* file = std::fopen(fileName, "rb");
    if (file == nullptr) return 0;
    unsigned char header[12];
    double seconds = 0;
    std::uint32_t bytesPerSecond = 0;
    if (std::fread(header, 1, 12, file) == 12 && std::memcmp(header, "RIFF", 4) == 0 &&
        std::memcmp(header + 8, "WAVE", 4) == 0) {
        // Chunks: a four-letter name and a length; "fmt " gives the rate, "data" the sound.
        unsigned char chunk[16];
        while (std::fread(chunk, 1, 8, file) == 8) {
            const std::uint32_t length = LittleEndian(chunk + 4, 4);
            if (std::memcmp(chunk, "fmt ", 4) == 0 && length >= 16) {
                if (std::fread(chunk, 1, 16, file) != 16) break;
                bytesPerSecond = LittleEndian(chunk + 8, 4);
                if (std::fseek(file, long(length - 16 + (length & 1)), SEEK_CUR) != 0) break;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                if (bytesPerSecond > 0) seconds = double(length) / bytesPerSecond;
                break;
            } else if (std::fseek(file, long(length + (length & 1)), SEEK_CUR) != 0) {
                break;
            }
        }
    }
    std::fclose(file);
    return seconds;
}

bool SoundPlayer::Play(const char* fileName) {
    if (nextPlayer >= SoundCommandCount) return false;
    const double wave = WaveSeconds(fileName);
    const double seconds = (wave < LongestWordSeconds ? wave : LongestWordSeconds) + StartUpSeconds;
    for (; nextPlayer < SoundCommandCount; ++nextPlayer) {
        const SoundCommand& command = SoundCommands[nextPlayer];
        std::string path;
        const PlayOutcome outcome =
            FindOnPath(command.program, path) ? RunAndWait(path, command, fileName, seconds) : PlayOutcome::Failed;
        if (outcome == PlayOutcome::Played) {
            playerWorks = true;
            return true;
        }
        // A player that has worked is not given up for one word it could not
        // play, but one that hangs would hold up every move.
        if (playerWorks && outcome == PlayOutcome::Failed) return false;
    }
    std::fprintf(stderr, "*** Warning:  No sound player (paplay, aplay, play) could play '%s';"
                         " moves are not spoken\n", fileName);
    return false;
}

void PlaySoundFile(const char* fileName) { soundPlayer.Play(fileName); }
