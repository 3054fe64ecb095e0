// What a front end asks of one search, and the player's standing options.
// Every time is in milliseconds, whichever clock the process keeps: the
// player turns them into its clock's ticks itself.
#pragma once

#include <cstdint>
#include <string>

#include "core/board.h"
#include "knowledge/learning_file.h"
#include "search/move_time.h"
#include "search/search_signal.h"

// The deepest iteration any search runs, a timed one included.
constexpr int SearchDepthLimit = 99;

// The most moves to a time control a clock may give: more is a typing slip.
constexpr int MaxMovesToGo = 10000;

struct SearchLimits {
    // The clock of the side to move, as the GUI keeps it: -1 when none is
    // given. With a clock (or a move time) the search plans its own time.
    std::int64_t clock = -1;
    std::int64_t increment = 0;
    int movesToGo = 0;                            // moves to the next time control; 0: the rest of the game
    std::int64_t moveTime = 0;                    // this long exactly, never passed; 0: none
    std::int64_t overhead = DefaultMoveOverhead;  // of a clock or move time, never spent
    // When the clock or the move time leaves too little for a timed search:
    // a one-ply search within what is left, or (false) a timed search all the
    // same, which also consults and feeds the learning tree.
    bool onePlyWhenShort = true;
    // Without a clock: a think time that an iteration running worse than the
    // last may stretch, to three times at most; 0: none.
    std::int64_t thinkTime = 0;
    int depth = -1;            // the deepest iteration; -1: SearchDepthLimit
    std::int32_t nodes = 0;    // visited nodes that stop the search; 0: none
    int mate = 0;              // look for a mate in so many moves, no deeper; 0: none
    MoveList searchMoves;      // the root moves to consider; empty: all
    bool ponder = false;       // on the opponent's time: the clock waits for SearchRequest::StartClock
    bool infinite = false;     // no clock at all: until the depth, or a stop
    SearchSignal* signal = nullptr;  // another thread's requests, read at every node; not owned
};

// How the player plays, whatever the limits of a search.
struct SearchOptions {
    bool openingBook = true;
    bool learning = true;                      // consult and feed the learning tree (timed searches)
    std::string learnFile = LearnTreeFileName;
    bool resign = true;                        // ChooseMove gives up a hopeless position
    // The best root moves scored exactly, each against the bound of the
    // lines-th best so far (1 to MaxMultiPV).
    int lines = 1;
    Score bias = 1;            // root moves within this of the best are drawn among; 0: the first best
    bool timeExtension = true;  // a timed iteration running worse than the last may finish
};

// The options of searches that repeat exactly (tools, benchmarks, tests): no
// opening book, no learning file, no resignation.
inline SearchOptions RepeatableOptions() {
    SearchOptions options;
    options.openingBook = false;
    options.learning = false;
    options.resign = false;
    return options;
}
