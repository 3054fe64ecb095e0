#include "ui/sound_player.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct SoundCommand {
    const char* program;
    const char* quietOption;  // nullptr: none
};

constexpr SoundCommand SoundCommands[] = {{"paplay", nullptr}, {"aplay", "-q"}, {"play", "-q"}};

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

void RunAndWait(const std::string& path, const SoundCommand& command, const char* fileName) {
    const char* argv[4] = {command.program, nullptr, nullptr, nullptr};
    int argc = 1;
    if (command.quietOption) argv[argc++] = command.quietOption;
    argv[argc] = fileName;

    const pid_t child = ::fork();
    if (child < 0) return;
    if (child == 0) {
        // The engine's standard output is the GUI's pipe: nothing of the player may reach it.
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, STDIN_FILENO);
            ::dup2(devNull, STDOUT_FILENO);
        }
        ::execv(path.c_str(), const_cast<char* const*>(argv));
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

void PlaySoundFile(const char* fileName) {
    for (const SoundCommand& command : SoundCommands) {
        std::string path;
        if (FindOnPath(command.program, path)) {
            RunAndWait(path, command, fileName);
            return;
        }
    }
}
