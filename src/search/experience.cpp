#include "search/experience.h"

#include <algorithm>
#include <cstdint>

#include "core/board_traits.h"
#include "core/random.h"
#include "knowledge/learning_tree.h"
#include "knowledge/opening_book.h"
#include "search/clock.h"
#include "search/computer_player.h"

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
constexpr std::int64_t MillisecondsPerHundredth = 10;

int LockWaitMilliseconds(const ComputerChessPlayer& player) {
    std::int64_t limit = player.timeLimit;
    const std::int64_t hard = player.hardTimeTicks / ClockTicksPerHundredth();
    if (hard > 0 && hard < limit) limit = hard;
    const std::int64_t wait = limit * MillisecondsPerHundredth / LockWaitShare;
    return int(std::clamp<std::int64_t>(wait, 1, LearnLockWaitMilliseconds));
}

}  // namespace

bool TryBookMove(ComputerChessPlayer& player, ChessBoard& board, Move& move) {
    if (!player.useOpeningBook) return false;
    int node = 0;
    Move picked;
    if (!OpeningBook::FindBookNode(board, node) || !OpeningBook::PickBookMove(node, picked, board, player.random))
        return false;
    // A book move is played only when it is legal here.
    if (!FindRootMove(player.rootMoves, picked, picked)) return false;
    picked.score = 0;
    move = picked;
    player.Reporter().BookMoveNotice();
    return true;
}

bool TryLearnedMove(ComputerChessPlayer& player, ChessBoard& board, Move& move) {
    if (!player.timedSearch || !player.useLearnTree) return false;
    LearnTree tree(player.learnTreeFile);
    tree.lockWaitMilliseconds = LockWaitMilliseconds(player);
    Move learned;
    const bool found = tree.PickLearnedMove(board, learned, player.timeLimit, player.rootMoves, player.random);
    tree.Close();
    if (!found) return false;
    player.Reporter().LearnedMoveNotice(learned.score);
    move = learned;
    return true;
}

template <Side S> void ChooseAmongBest(const MoveList& rootMoves, Score bias, Move& move, RandomGenerator& random) {
    MoveList candidates;
    for (int i = 0; i < rootMoves.num; ++i)
        if (WithinBias<S>(rootMoves.m[i].score, move.score, bias)) candidates.Add(rootMoves.m[i]);
    if (candidates.num > 0) move = candidates.m[random.Draw(candidates.num)];
}
template void ChooseAmongBest<Side::White>(const MoveList&, Score, Move&, RandomGenerator&);
template void ChooseAmongBest<Side::Black>(const MoveList&, Score, Move&, RandomGenerator&);

void ChooseAmongBestRootMoves(ComputerChessPlayer& player, Move& move) {
    if (player.searchBias == 0) return;
    WithSide(player.searchingForWhite,
             [&]<Side S>() { ChooseAmongBest<S>(player.rootMoves, player.searchBias, move, player.random); });
}

void FileSearchedMove(ComputerChessPlayer& player, ChessBoard& board, Move move) {
    if (!player.timedSearch || !player.useLearnTree) return;
    if (player.signal != nullptr && player.signal->load() == SearchRequest::Abandon) return;
    LearnTree tree(player.learnTreeFile);
    tree.lockWaitMilliseconds = LockWaitMilliseconds(player);
    tree.RecordSearchedMove(board, move, player.timeLimit, player.evaluations);
    tree.Close();
}
