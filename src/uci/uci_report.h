// What the search tells the GUI while it thinks: an "info" line for each new
// best move with its line of play, and the search's messages as "info string".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/board.h"
#include "search/search_reporter.h"

class UciLink;

// "cp N" or "mate N" for a score from White's point of view, seen by the side
// to move; a mate counts the moves of the side to move, negative when it is
// the one being mated.
std::string UciScore(Score whiteScore, bool whiteToMove);

class UciReport : public SearchReporter {
public:
    explicit UciReport(UciLink& gui) : link(gui) {}

    // The "info" line of a search result: depth, score, counts, time and
    // line; without a score for a search stopped before it had one, and with
    // its rank among the best lines when there are several (multipv > 0).
    std::string InfoLine(ChessBoard& board, int depth, Score score, const Move* line, int count,
                         bool scored = true, int multipv = 0) const;
    // With several best lines asked for: one "multipv" line for each of the
    // best root moves of the iteration of depth just finished, played first
    // (the one of equal best scores the search chose).
    void WriteBestLines(ChessBoard& board, int depth, Move played);
    std::int32_t ElapsedMilliseconds() const;
    // Writes the best move that is still waiting for its line.
    void FlushPending();

    void ShowMessage(const char* text);

    // A search starts now.
    void ThinkingNotice(bool thinking, const SearchProgress& progress) override;
    void BookMoveNotice() override;
    void LearnedMoveNotice(Score storedScore) override;
    void RootLineOverflowNotice() override;
    void RootMoveNotice(ChessBoard& board, Move move, int level) override;
    void BestMoveNotice(ChessBoard& board, Move move, int level) override;
    void BestPathNotice(ChessBoard& board, const BestPath& path) override;

private:
    UciLink& link;
    const SearchProgress* search = nullptr;  // the running or last search
    std::int32_t startTicks = 0;
    // A new best move, until the line that follows it arrives.
    bool pending = false;
    ChessBoard* pendingBoard = nullptr;
    Move pendingMove{};
    int pendingLevel = 0;
    int rootLevel = 0;  // the iteration the last root move notice was of
};
