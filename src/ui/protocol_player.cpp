#include "ui/protocol_player.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include <atomic>
#include <thread>

#include "search/computer_player.h"
#include "search/search_signal.h"
#include "ui/command_loop.h"
#include "ui/engine_clock.h"
#include "ui/game_record.h"
#include "ui/human_player.h"
#include "ui/ui_stdio.h"

namespace {

// The lines that make the move being searched pointless: the game has ended
// (a flag fallen, an adjudication), or the GUI takes the engine off the move
// (force, as before a take-back or a position edit) or changes the position
// under it. Other lines (a ping, a draw offer, the clocks, quit) wait for the
// move, as GUIs send them after it.
bool AbandonsMove(std::string_view word) {
    for (const std::string_view abandons : {"result", "force", "new", "undo", "remove", "setboard", "edit"})
        if (word == abandons) return true;
    return false;
}

// While the engine searches: reads what the GUI sends, line by line, and
// keeps it for the command loop.
// Its own move: "?" (move now) stops the search and is dropped; a result line
// stops the search so that its move is neither played nor filed; other lines
// (a ping, a draw offer) wait for the move.
// Analysis: "." (the GUI's periodic status request) is dropped and the search
// goes on, since restarting it would lose the depth reached; any other line,
// or the end of input, stops the search for the command loop to read it.
class LineWatch {
public:
    enum class For { EngineMove, Analysis };
    LineWatch(int input, SearchSignal& stop, For searching) : fd(input), signal(stop), mode(searching) {
        if (fd >= 0) watcher = std::thread([this] { Watch(); });
    }
    ~LineWatch() { Join(); }
    void Join() {
        done = true;
        if (watcher.joinable()) watcher.join();
    }
    std::string text;  // read, not yet taken: whole lines, the last perhaps unfinished

private:
    void Watch() {
        std::size_t lineStart = 0;
        while (!done) {
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, 20);
            if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
            char c = 0;
            if (ready < 0 || ::read(fd, &c, 1) != 1) {  // the end of input: read after the search
                if (mode == For::Analysis) signal.store(SearchRequest::Stop);
                return;
            }
            text += c;
            if (c != '\n') continue;
            std::size_t wordEnd = 0;
            const std::string_view word = FirstWord(std::string_view(text).substr(lineStart), wordEnd);
            if (mode == For::Analysis) {
                if (word == ".") {
                    text.erase(lineStart);
                    continue;
                }
                signal.store(SearchRequest::Stop);
                return;
            }
            if (word == "?") {
                text.erase(lineStart);
                signal.store(SearchRequest::Stop);
                return;
            }
            if (AbandonsMove(word)) {
                signal.store(SearchRequest::Abandon);
                return;
            }
            lineStart = text.size();
        }
    }
    int fd;
    SearchSignal& signal;
    For mode;
    std::atomic<bool> done{false};
    std::thread watcher;
};

}  // namespace

ProtocolPlayer::ProtocolPlayer(ChessUI_stdio& ui, HumanChessPlayer& guiPlayer, ComputerChessPlayer& enginePlayer,
                               bool playsWhite)
    : console(ui), gui(guiPlayer), engine(enginePlayer), white(playsWhite) {}

bool ProtocolPlayer::EngineMove(ChessBoard& board, Move& move, std::int32_t& timeSpent) {
    SearchOptions options = engine.Options();
    options.openingBook = options.learning = console.record.Recordable();
    engine.Configure(options);
    SearchSignal signal{SearchRequest::None};
    SearchLimits limits = PlanEngineMove(console.clock, board.GetCurrentPlyNumber());
    limits.signal = &signal;
    engine.SetLimits(limits);
    LineWatch watch(::fileno(console.input), signal, LineWatch::For::EngineMove);
    const bool played = engine.ChooseMove(board, move, timeSpent);
    watch.Join();
    limits.signal = nullptr;  // the signal ends with this move
    engine.SetLimits(limits);
    console.pendingInput += watch.text;
    if (signal.load() == SearchRequest::Abandon) {
        move = Move{0, 0, 0};  // nothing to play: the driver asks again, and the loop reads the line
        abandoned = true;
        return true;
    }
    return played;
}

void ProtocolPlayer::Analyse(ChessBoard& board) {
    MoveList legal;
    if (GenLegalMoves(board, legal) == 0) return;
    SearchOptions options = engine.Options();
    options.openingBook = options.learning = false;
    engine.Configure(options);
    SearchSignal signal{SearchRequest::None};
    SearchLimits limits;
    limits.infinite = true;  // analysis runs as deep as a search may, until the GUI's next line
    limits.signal = &signal;
    LineWatch watch(::fileno(console.input), signal, LineWatch::For::Analysis);
    engine.Search(board, limits);
    watch.Join();
    console.pendingInput += watch.text;
}

bool ProtocolPlayer::ChooseMove(ChessBoard& board, Move& move, std::int32_t& timeSpent) {
    if (console.settings.analyzing) {
        Analyse(board);
        // The line that stopped it: a move, or a command that says what next.
        return gui.ChooseMove(board, move, timeSpent);
    }
    // After an abandoned search the line that abandoned it comes first.
    if (console.settings.EngineMoves(white) && !abandoned) return EngineMove(board, move, timeSpent);
    abandoned = false;
    return gui.ChooseMove(board, move, timeSpent);
}
