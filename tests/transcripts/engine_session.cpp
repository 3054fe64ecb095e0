#include "engine_session.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/notation.h"
#include "ui/human_player.h"
#include "ui/ui_stdio.h"

EngineSession::EngineSession(const std::filesystem::path& dir, const std::string& extraPath, const char* program)
    : errorFile(dir.string() + ".stderr") {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    child = ::fork();
    if (child == 0) {
        ::dup2(in[0], STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        // Opened before the change of directory, so that a relative path still resolves from the
        // test's own directory.
        const int err = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, STDERR_FILENO);
        ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]), ::close(err);
        // The child leaves through _exit so that it does not run the test program's exit handlers
        // or flush its copied buffers.
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        if (!extraPath.empty()) {
            const char* path = std::getenv("PATH");
            ::setenv("PATH", (extraPath + ":" + (path ? path : "")).c_str(), 1);
        }
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The parent has just closed its copy of the child's output end; while that stayed open,
    // reading could never reach end of file.
    toEngine = in[1];
    fromEngine = out[0];
    std::signal(SIGPIPE, SIG_IGN);  // an engine that has ended must not end the test
}

EngineSession::~EngineSession() {
    if (child > 0) {
        ::kill(child, SIGKILL);
        // The kill comes first so that an engine still running cannot hold up the draining and
        // waiting in here.
        Finish();
    }
}

void EngineSession::Send(const std::string& text) {
    for (std::size_t done = 0; toEngine >= 0 && done < text.size();) {
        const ssize_t n = ::write(toEngine, text.data() + done, text.size() - done);
        // A failed write, as when the engine has ended, drops the rest of the text without telling
        // the caller.
        if (n <= 0) return;
        done += std::size_t(n);
    }
}

void EngineSession::CloseInput() {
    if (toEngine >= 0) ::close(toEngine);
    // With -1 here a second call does nothing and a later Send writes nothing.
    toEngine = -1;
}

void EngineSession::Signal(int signalNumber) {
    if (child > 0) ::kill(child, signalNumber);
}

// False can mean a timeout or the end of output; callers tell them apart by whether fromEngine has
// become -1.
bool EngineSession::ReadSome(int timeoutMs) {
    if (fromEngine < 0) return false;
    pollfd p{fromEngine, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = ::read(fromEngine, buffer, sizeof buffer);
    if (n <= 0) {
        ::close(fromEngine);
        fromEngine = -1;
        return false;
    }
    output.append(buffer, std::size_t(n));
    return true;
}

bool EngineSession::WaitFor(const std::string& text, std::size_t from, std::size_t* end,
                            std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Each pass searches again from the same position, so text split between two reads is
        // still found.
        if (const auto at = output.find(text, from); at != std::string::npos) {
            if (end) *end = at + text.size();
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Passing only the time left keeps the total wait within the timeout, however often output
        // arrives in small pieces.
        if (left.count() <= 0 || (!ReadSome(int(left.count())) && fromEngine < 0)) return false;
    }
}

bool EngineSession::WaitForEnd(std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (fromEngine >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        ReadSome(int(left.count()));
    }
    return true;
}

int EngineSession::Finish() {
    CloseInput();
    while (fromEngine >= 0) ReadSome(120000);
    // A session already finished, or never started, has no status to give, so a second call
    // returns -1.
    if (child <= 0) return -1;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Forgetting the process number keeps Signal and the destructor from reaching an unrelated
    // process that has since been given it.
    child = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string EngineSession::ErrorOutput() const {
    std::ifstream in(errorFile);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunScript(const std::filesystem::path& dir, const std::string& script, std::string& output) {
    EngineSession engine(dir);
    engine.Send(script);
    const int status = engine.Finish();
    output = engine.Output();
    return status;
}

bool FindMoveByText(ChessBoard& board, const std::string& text, Move& move) {
    if (FindCoordinateMove(board, text.c_str(), move)) return true;
    MoveList legal;
    GenLegalMoves(board, legal);
    for (int i = 0; i < legal.num; ++i) {
        char own[24];
        FormatChessMove(board, legal.m[i], own);
        if (text == own) {
            move = legal.m[i];
            return true;
        }
    }
    return false;
}
