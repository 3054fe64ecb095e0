#include "uci/uci_session.h"

#include <unistd.h>

#include <cerrno>
#include <thread>

UciSession::UciSession(int in, std::FILE* out) : input(in), output(out) {}

void UciSession::WriteLocked(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), output);
    std::fputc('\n', output);
    std::fflush(output);
}

void UciSession::WriteLine(std::string_view line) {
    std::lock_guard<std::mutex> lock(outputMutex);
    WriteLocked(line);
}

void UciSession::AwaitRelease(bool pondering) {
    std::unique_lock<std::mutex> lock(mutex);
    wake.wait(lock, [&] { return released || (pondering && ponderHit); });
}

void UciSession::EndSearch(std::string_view bestMoveLine) {
    // Under the lock, so that the input thread never sees a search counted
    // that has already answered: the GUI may follow the answer at once.
    std::lock_guard<std::mutex> lock(mutex);
    --searches;
    WriteLine(bestMoveLine);
}

bool UciSession::Dispatch(std::string line) {
    const std::vector<UciWord> words = SplitUciWords(line);
    const int found = FindUciCommand(words);
    const std::string_view command = found >= 0 ? words[found].text : std::string_view();
    std::lock_guard<std::mutex> lock(mutex);
    if (command == "stop" || command == "quit") {
        if (searches > 0) {
            signal.store(SearchRequest::Stop);
            released = true;
            wake.notify_all();
        }
        if (command == "stop") return true;
    } else if (command == "ponderhit") {
        if (searches > 0) {
            // Unless a stop came first, the search starts its clock.
            SearchRequest none = SearchRequest::None;
            signal.compare_exchange_strong(none, SearchRequest::StartClock);
            ponderHit = true;
            wake.notify_all();
        }
        return true;
    } else if (command == "isready" && searches > 0) {
        WriteLine("readyok");  // the engine is busy searching, and ready
        return true;
    }
    // A GUI waits for the answer to "isready", so it is never refused either.
    if (command != "quit" && command != "isready" &&
        (refusing || queuedBytes + line.capacity() > MaxQueuedInput)) {
        if (!refusing)
            WriteLine("info string error: more than " + std::to_string(MaxQueuedInput) +
                      " bytes of input wait for the engine; lines are ignored until it has taken them");
        refusing = true;
        return true;
    }
    if (command == "go" && searches++ == 0) {
        signal.store(SearchRequest::None);
        released = ponderHit = false;
    }
    const bool more = command != "quit";  // before the line, which command points into, moves
    queuedBytes += line.capacity();
    lines.push_back(std::move(line));
    wake.notify_all();
    return more;
}

void UciSession::ReadInput() {
    std::string line;
    bool tooLong = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(input, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                if (line.size() < MaxUciLineLength)
                    line += buffer[i];
                else
                    tooLong = true;
                continue;
            }
            if (tooLong) {
                WriteLine("info string error: a line longer than " + std::to_string(MaxUciLineLength) +
                          " bytes is ignored");
                tooLong = false;
            } else if (!Dispatch(std::move(line))) {
                return;
            }
            line.clear();
        }
    }
    // The end of the input ends the program as "quit" does, after a last
    // line that lacks its line end.
    if (!line.empty() && !tooLong && !Dispatch(std::move(line))) return;
    Dispatch("quit");
}

std::string UciSession::NextLine() {
    std::unique_lock<std::mutex> lock(mutex);
    wake.wait(lock, [&] { return !lines.empty(); });
    std::string line = std::move(lines.front());
    lines.pop_front();
    queuedBytes -= line.capacity();
    if (lines.empty()) refusing = false;
    return line;
}

int UciSession::Run() {
    UciEngine engine(*this);
    std::thread reader(&UciSession::ReadInput, this);
    while (engine.Execute(NextLine())) {
    }
    reader.join();
    return 0;
}
