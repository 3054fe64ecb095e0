#include "search/search_state.h"

#include <new>

#include "core/fatal.h"
#include "search/search_reporter.h"

namespace {

std::unique_ptr<std::int16_t[]> NewHistoryTable() {
    return std::unique_ptr<std::int16_t[]>(new (std::nothrow) std::int16_t[HistorySize]());
}

}  // namespace

SearchState::SearchState(SearchReporter& searchReporter, TranspositionTable& searchTable)
    : reporter(&searchReporter),
      table(&searchTable),
      whiteHistory(NewHistoryTable()),
      blackHistory(NewHistoryTable()) {
    if (!whiteHistory || !blackHistory) FatalError("Out of memory creating ComputerChessPlayer");
    for (BestPath& line : remembered) line.depth = 0;
    expectedLine.depth = 0;
    for (BestPath& line : plyPath) line.depth = 0;
}

void SearchState::SetTimeLimit(std::int32_t hundredths) {
    // A very short limit is suspicious but still obeyed.
    if (hundredths < MinimumThinkTime) reporter->InvalidTimeNotice();
    maxSearchDepth = SearchDepthLimit;
    timedSearch = true;
    searchAborted = false;
    timeLimit = hundredths;
}

void SearchState::SetSearchDepth(std::int32_t depth) {
    maxSearchDepth = depth;
    timedSearch = false;
    searchAborted = false;
}
