#include "ui/protocol_player.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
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

int analysisInput = 0;

namespace {

// Deepest analysis: the search's own limit on a timed search.
constexpr int AnalysisDepth = 99;

// Stops the search as soon as the input has a line to read, without reading
// it: the command loop reads it once the search has returned.
class InputWatch {
public:
    InputWatch(int input, SearchSignal& stop) : fd(input), signal(stop) {
        if (fd >= 0) watcher = std::thread([this] { Watch(); });
    }
    ~InputWatch() {
        done = true;
        if (watcher.joinable()) watcher.join();
    }

private:
    void Watch() {
        while (!done) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) != 0) {  // a line, the end of input or an error
                signal.store(SearchRequest::Stop);
                return;
            }
        }
    }
    int fd;
    SearchSignal& signal;
    std::atomic<bool> done{false};
    std::thread watcher;
};

// The line that makes the move being searched pointless: the game has ended
// (a flag fallen, an adjudication). Other lines wait for the move, as GUIs
// send them after it.
bool AbandonsMove(std::string_view word) { return word == "result"; }

// While the engine searches its move: reads what the GUI sends, line by line,
// and keeps it for the command loop. "?" (move now) stops the search and is
// dropped; a result line stops the search so that its move is neither played
// nor filed; other lines (a ping, a draw offer) wait for the move.
class LineWatch {
public:
    LineWatch(int input, SearchSignal& stop) : fd(input), signal(stop) {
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
            if (ready < 0 || ::read(fd, &c, 1) != 1) return;  // the end of input: read after the move
            text += c;
            if (c != '\n') continue;
            std::size_t wordEnd = 0;
            const std::string_view word = FirstWord(std::string_view(text).substr(lineStart), wordEnd);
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
    std::atomic<bool> done{false};
    std::thread watcher;
};

}  // namespace

ProtocolPlayer::ProtocolPlayer(ChessUI_stdio& ui, HumanChessPlayer& guiPlayer, ComputerChessPlayer& enginePlayer,
                               bool playsWhite)
    : ChessPlayer(ui), console(ui), gui(guiPlayer), engine(enginePlayer), white(playsWhite) {}

bool ProtocolPlayer::EngineMove(ChessBoard& board, Move& move, std::int32_t& timeSpent) {
    engine.useOpeningBook = engine.useLearnTree = GameRecordable();
    PlanEngineMove(engine, board.GetCurrentPlyNumber());
    SearchSignal signal{SearchRequest::None};
    engine.signal = &signal;
    LineWatch watch(analysisInput, signal);
    const bool played = engine.ChooseMove(board, move, timeSpent);
    watch.Join();
    engine.signal = nullptr;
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
    SearchSignal signal{SearchRequest::None};
    engine.signal = &signal;
    engine.useOpeningBook = engine.useLearnTree = false;
    engine.allowResign = false;
    engine.hardTimeLimit = 0;
    engine.SetSearchDepth(AnalysisDepth);
    Move move;
    std::int32_t timeSpent = 0;
    {
        InputWatch watch(analysisInput, signal);
        engine.ChooseMove(board, move, timeSpent);
    }
    engine.signal = nullptr;
    engine.allowResign = true;
}

bool ProtocolPlayer::ChooseMove(ChessBoard& board, Move& move, std::int32_t& timeSpent) {
    if (winboard.analyzing) {
        Analyse(board);
        // The line that stopped it: a move, or a command that says what next.
        return gui.ChooseMove(board, move, timeSpent);
    }
    // After an abandoned search the line that abandoned it comes first.
    if (winboard.EngineMoves(white) && !abandoned) return EngineMove(board, move, timeSpent);
    abandoned = false;
    return gui.ChooseMove(board, move, timeSpent);
}
