#include "ui/protocol_player.h"

#include <poll.h>

#include <atomic>
#include <thread>

#include "search/computer_player.h"
#include "search/search_signal.h"
#include "ui/command_loop.h"
#include "ui/engine_clock.h"
#include "ui/game_record.h"
#include "ui/human_player.h"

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

}  // namespace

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
    if (winboard.EngineMoves(white)) {
        engine.useOpeningBook = engine.useLearnTree = GameRecordable();
        PlanEngineMove(engine, board.GetCurrentPlyNumber());
        return engine.ChooseMove(board, move, timeSpent);
    }
    return gui.ChooseMove(board, move, timeSpent);
}
