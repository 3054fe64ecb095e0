// The helper threads of a search on several cores. Each helper is a computer
// player of its own, with its own copy of the board, its own history and
// lines, that searches the main player's root in the main player's
// transposition table, which is all they share. Half of them keep one
// iteration ahead of the main player, the others two (a helper that finishes
// an iteration goes on at least that far ahead of the one the main player is
// in), so that the main player finds in the table what lies ahead of it
// rather than what it is searching itself. The main player alone
// keeps the time, chooses the move and talks to the interface; the helpers'
// work reaches it through the table. A helper thread lives from Start to Stop,
// within one search.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "core/board.h"
#include "search/search_reporter.h"
#include "search/search_signal.h"

class TranspositionTable;

class SearchHelpers {
public:
    // count helpers (1 or more) searching in table.
    SearchHelpers(TranspositionTable& table, int count);
    ~SearchHelpers();
    SearchHelpers(const SearchHelpers&) = delete;
    SearchHelpers& operator=(const SearchHelpers&) = delete;

    int Count() const { return int(helpers.size()); }

    // Starts every helper on board, with the root moves in the main player's
    // order, iterating from one or two beyond startDepth up to two beyond
    // maxDepth with the main player's bias. A helper whose thread cannot be had sits the
    // search out.
    void Start(const ChessBoard& board, const MoveList& rootMoves, int startDepth, int maxDepth, Score bias);
    // The main player starts its iteration of depth.
    void Follow(int depth) { mainDepth.store(depth, std::memory_order_relaxed); }
    // Tells every helper to stop and waits for its thread to end.
    void Stop();
    // The nodes the helpers have searched since Start: as each last told
    // them (after every root move), and in full once they have stopped.
    std::int64_t Nodes() const;

private:
    struct Helper;
    SearchReporter silent;  // the helpers tell nobody anything
    std::vector<std::unique_ptr<Helper>> helpers;
    SearchSignal stop{SearchRequest::None};
    std::atomic<std::int32_t> mainDepth{0};
};
