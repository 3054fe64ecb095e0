#include "search/experience.h"

#include <algorithm>
#include <cstdint>

#include "core/board_traits.h"
#include "core/random.h"
#include "knowledge/learning_tree.h"
#include "knowledge/opening_book.h"
#include "search/clock.h"
#include "search/search_reporter.h"
#include "search/search_state.h"

namespace {

// The root list's own entry for a move, which carries the right check mark.
bool FindRootMove(const MoveList& rootMoves, Move move, Move& found) {
    for (int i = 0; i < rootMoves.num; ++i) {
        if (SameMove(rootMoves.m[i], move)) {
            found = rootMoves.m[i];
            return true;
        }
    }
    return false;
}

// Within bias of the best for the mover; compared as plain integers, so that
// a bound beyond the 16-bit range does not wrap.
template <Side S> bool WithinBias(Score score, Score best, Score bias) {
    constexpr int Toward = S == Side::White ? 1 : -1;  // the mover's direction of better
    return Toward * (int(score) - int(best)) > -int(bias);
}

// A learning step waits for another engine to let go of the file for at most
// this share of the move's time: a holder that has stopped (a stalled disk, a
// process stopped by a signal) then costs the move a few percent, once before
// the search, where the search's own clock counts the wait, and once after.
constexpr std::int64_t LockWaitShare = 20;

int LockWaitMilliseconds(const SearchState& state) {
    std::int64_t limit = state.timeLimit;
    const std::int64_t hard = state.hardTimeTicks / ClockTicksPerHundredth();
    if (hard > 0 && hard < limit) limit = hard;
    const std::int64_t wait = limit * MillisecondsPerHundredth / LockWaitShare;
    return int(std::clamp<std::int64_t>(wait, 1, LearnLockWaitMilliseconds));
}

}  // namespace

bool TryBookMove(SearchState& state, ChessBoard& board, Move& move) {
    if (!state.options.openingBook) return false;
    int node = 0;
    Move picked;
    if (!OpeningBook::FindBookNode(board, node) || !OpeningBook::PickBookMove(node, picked, board, state.random))
        return false;
    // A book move is played only when it is legal here.
    if (!FindRootMove(state.rootMoves, picked, picked)) return false;
    picked.score = 0;
    move = picked;
    state.reporter->BookMoveNotice();
    return true;
}

bool TryLearnedMove(SearchState& state, ChessBoard& board, Move& move) {
    if (!state.timedSearch || !state.options.learning) return false;
    LearnTree tree(state.options.learnFile);
    tree.lockWaitMilliseconds = LockWaitMilliseconds(state);
    Move learned;
    const bool found = tree.PickLearnedMove(board, learned, state.timeLimit, state.rootMoves, state.random);
    tree.Close();
    if (!found) return false;
    state.reporter->LearnedMoveNotice(learned.score);
    move = learned;
    return true;
}

template <Side S> void ChooseAmongBest(const MoveList& rootMoves, Score bias, Move& move, ChessRandom& random) {
    MoveList candidates;
    for (int i = 0; i < rootMoves.num; ++i)
        if (WithinBias<S>(rootMoves.m[i].score, move.score, bias)) candidates.Add(rootMoves.m[i]);
    if (candidates.num > 0) move = candidates.m[random.Draw(candidates.num)];
}
template void ChooseAmongBest<Side::White>(const MoveList&, Score, Move&, ChessRandom&);
template void ChooseAmongBest<Side::Black>(const MoveList&, Score, Move&, ChessRandom&);

void ChooseAmongBestRootMoves(SearchState& state, Move& move) {
    if (state.options.bias == 0) return;
    WithSide(state.searchingForWhite,
             [&]<Side S>() { ChooseAmongBest<S>(state.rootMoves, state.options.bias, move, state.random); });
}

void FileSearchedMove(SearchState& state, ChessBoard& board, Move move) {
    if (!state.timedSearch || !state.options.learning) return;
    if (state.signal != nullptr && state.signal->load() == SearchRequest::Abandon) return;
    LearnTree tree(state.options.learnFile);
    tree.lockWaitMilliseconds = LockWaitMilliseconds(state);
    tree.RecordSearchedMove(board, move, state.timeLimit, state.evaluations);
    tree.Close();
}
