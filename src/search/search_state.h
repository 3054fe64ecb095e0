// What one search works on, inside the search layer: its limits as the clock
// and the iterations read them, its counts, lines and history, its random
// numbers and the table it shares. The player owns one; the node searches,
// the ordering, the clock and the experience steps work on it, and each
// helper thread of a search has its own over the same table. Front ends never
// see it: they give SearchLimits and read a SearchResult.
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>

#include "core/best_path.h"
#include "core/board.h"
#include "core/random.h"
#include "search/search_limits.h"
#include "search/search_signal.h"

class SearchReporter;
class TranspositionTable;

// Line records and repetition hashes are written only below this ply.
constexpr int PathPlyLimit = 50;
constexpr int MaxRemembered = 200;
constexpr int StatPlies = 100;
constexpr int HistorySize = 4096;
// The most root moves a search scores exactly, for a front end that shows
// that many best lines.
constexpr int MaxMultiPV = 64;

// Hundredths: a shorter think time is obeyed, with a warning.
constexpr std::int32_t MinimumThinkTime = 10;
// A clock value no search reaches.
constexpr std::int32_t NoStopTime = INT32_MAX;

struct SearchState {
    // Both history tables; the search cannot run without them, so the
    // program ends when the memory cannot be had.
    explicit SearchState(SearchReporter& searchReporter, TranspositionTable& searchTable);

    // ---- the limits of one search ----
    // Think time per move in hundredths of a second; also allows up to
    // SearchDepthLimit plies. Below a tenth of a second it warns, and holds.
    void SetTimeLimit(std::int32_t hundredths);
    // Fixed depth: no clock, iterations up to searchDepth == depth.
    void SetSearchDepth(std::int32_t depth);

    // ---- the clock (clock.cpp) ----
    // Node-entry clock test; true means stop.
    bool PollClock();
    // Times the move from clock value now (in clock ticks).
    void StartClock(std::int32_t now);
    // A request on signal; true when it stops the search.
    bool AnswerSignal();

    // The history table of S's moves.
    template <Side S> std::int16_t* History() const {
        return S == Side::White ? whiteHistory.get() : blackHistory.get();
    }

    SearchReporter* reporter;   // not owned
    TranspositionTable* table;  // not owned; shared by the helper threads
    SearchOptions options;

    MoveList rootMoves;                 // scores: the latest search scores
    std::int32_t maxSearchDepth = 3;
    std::int32_t searchDepth = 0;       // full-width plies below the root move
    std::int32_t forcingPlies = 1;      // quiescence plies that also try checks
    std::int32_t visitedNodes = 0;
    std::int32_t evaluations = 0;
    std::int32_t generatedMoves = 0;
    std::int32_t visitedPerPly[StatPlies] = {};
    std::int32_t generatedPerPly[StatPlies] = {};
    bool searchingForWhite = false;
    Score prevIterationScore = 0;
    Score iterationScore = 0;
    std::int32_t savedTimeLimit = 0;    // limit to restore after an extension
    bool timedSearch = false;
    bool searchAborted = false;
    std::int32_t stopTime = 0;
    std::int32_t timeLimit = 0;         // hundredths, as the learning tree files it
    std::int32_t checkCounter = 0;
    std::int32_t checkInterval = 1;
    std::int32_t lastCheckTime = 0;
    std::int32_t numRemembered = 0;
    BestPath remembered[MaxRemembered];  // per root move: m[0] and its best line
    BestPath expectedLine;               // the line move ordering follows first
    BestPath plyPath[MaxPathMoves];      // entry p: best line below the node at ply p
    std::uint32_t predictedHash = 0;     // after our move and the expected reply; 0 none
    std::int32_t lastCompletedDepth = 0;
    bool iterationCompleted = false;     // the last search finished an iteration: its move has a score
    std::uint32_t hashAtPly[MaxPathMoves] = {};
    // The ply and the table move of the last node that generated its list;
    // the root and the quiescence nodes order their lists against them.
    std::int32_t currentPly = 0;
    Move hashMove{};
    std::unique_ptr<std::int16_t[]> whiteHistory;
    std::unique_ptr<std::int16_t[]> blackHistory;
    // The book, the learning tree and the choice among equally good root
    // moves draw from it; seeded from the calendar unless a tool seeds it.
    ChessRandom random = ChessRandom::FromClock();

    // ---- what the limits add to a search; all off by default ----
    SearchSignal* signal = nullptr;      // another thread's requests, read at every node
    MoveList onlyRootMoves;              // the root moves to consider; empty: all
    std::int32_t nodeLimit = 0;          // visitedNodes that stop the search; 0 none
    // The move's own limit to the tick, above 0 in place of timeLimit's.
    std::int32_t timeLimitTicks = 0;
    // Ticks no search goes past, extension or not. 0: three times timeLimit
    // in a timed search, none in a fixed-depth one.
    std::int32_t hardTimeTicks = 0;
    bool clockOnHold = false;            // a timed search whose clock waits for StartClock
    std::int32_t hardStopTime = NoStopTime;  // clock ticks
    // A helper tells its node count here after every root move, for the
    // main player's reports.
    std::atomic<std::int32_t>* nodeReport = nullptr;
    // A helper iterates at least leadAhead deeper than the main player's
    // iteration, which the main player tells here.
    const std::atomic<std::int32_t>* leadDepth = nullptr;
    std::int32_t leadAhead = 1;
};
