// The full-width and quiescence nodes below the root. Every score is White's:
// White's nodes maximise, Black's minimise, and each colour's node is the
// other's mirror, written once here for the side S to move.
#include "core/board_check.h"
#include "core/move_sort.h"
#include "search/computer_player.h"
#include "search/move_order.h"
#include "core/board_traits.h"
#include "search/transposition.h"

namespace {

// The stored score of a mate counts from the ply it was found at; seen from
// another ply the mate is that much nearer or farther.
Score FromTable(const TableEntry& entry, int ply) {
    const Score stored = entry.bestMove.score;
    const int shift = MateStep * (ply - entry.ply);
    if (stored > MateThreshold) return AddScore(stored, -shift);
    if (stored < -MateThreshold) return AddScore(stored, shift);
    return stored;
}

// The child refuted the parent's bound: it is better for S than the
// opponent's bound by at least the bias, so nothing here can matter.
template <Side S>
bool CutsOff(int score, int opponentBound, int bias) {
    return SideTraits<S>::Sign * (score - opponentBound) >= bias;
}

}  // namespace

template <Side S>
Score ComputerChessPlayer::Search(ChessBoard& board, int ply, Score alpha, Score beta, bool onExpected) {
    using Mover = SideTraits<S>;
    DebugCheckBoardAndHistory(board, state.visitedNodes);
    if (state.PollClock()) return Mover::Worst;

    // The line repeats a position with the same side to move, at least four
    // plies back: a draw, unless the hashes only collide.
    if (ply < state.searchDepth && ply < PathPlyLimit) {
        state.hashAtPly[ply] = board.hashCode;
        for (int i = ply % 2; i < ply - 2; i += 2) {
            if (state.hashAtPly[i] != board.hashCode) continue;
            if (board.NumberOfRepetitions() != 1) {
                state.plyPath[ply].depth = ply - 1;  // the draw has no line below it
                return 0;
            }
            break;
        }
    }

    state.currentPly = ply;
    TableEntry stored;
    const TableEntry* entry = Table().Probe<S>(board.hashCode, stored) ? &stored : nullptr;
    if (entry)
        state.hashMove = entry->bestMove;
    else
        state.hashMove.source = 0;

    MoveList list;
    const OrderingScorer<S> ordering(state, ply, onExpected, state.hashMove);
    const int n = board.GenScoredMoves<S>(list, ordering);
    state.generatedMoves += n;
    if (ply < StatPlies) state.generatedPerPly[ply] += n;
    if (ply < PathPlyLimit) state.plyPath[ply].depth = ply - 1;

    if (n == 0) return (board.flags & Mover::InCheck) ? Mover::Mated(ply) : Score(0);
    int repetitions = 0;
    if (board.IsDefiniteDraw(&repetitions)) return 0;
    // A stored result answers this node when it was searched at least as
    // deep, the stored move is legal here (the only guard against two
    // positions sharing a hash) and its score means the same in this window.
    if (entry && entry->depth >= state.searchDepth - ply && repetitions < 2 &&
        MoveListContains(list, entry->bestMove) &&
        (entry->IsExact() || (entry->lo <= alpha && beta <= entry->hi)))
        return FromTable(*entry, ply);

    Score best = Mover::Worst;
    const Move* bestMove = SearchMoves<S>(board, list, ply, alpha, beta, onExpected, false, true, best);
    // Once the clock has stopped the search, every child answers the worst
    // score for its own side, which looks like a win to this node: nothing
    // learnt here may outlive the search.
    if (bestMove && !state.searchAborted) {
        UpdateHistory<S>(state.History<S>(), *bestMove);
        const int depth = state.searchDepth - ply > 0 ? state.searchDepth - ply : 0;
        Table().Store<S>(board, depth, ply, *bestMove, alpha, beta);
    }
    return best;
}

template <Side S>
Score ComputerChessPlayer::Quiesce(ChessBoard& board, int ply, Score alpha, Score beta, bool onExpected) {
    using Mover = SideTraits<S>;
    DebugCheckBoardAndHistory(board, state.visitedNodes);
    if (state.PollClock()) return Mover::Worst;

    const Score standPat = (this->*EvaluatorFor<S>())(board, ply, alpha, beta);
    if (ply < PathPlyLimit) state.plyPath[ply].depth = ply - 1;
    const Score opponentBound = Mover::IsWhite ? beta : alpha;
    if (CutsOff<S>(standPat, opponentBound, state.options.bias)) return standPat;

    state.currentPly = ply;
    // A quiescence node probes no table: its list is ordered against the
    // table move of the last full-width node searched, on purpose.
    const OrderingScorer<S> ordering(state, ply, onExpected, state.hashMove);
    MoveList list;
    // Checks are tried on the first plies beyond the horizon only. The
    // forcing moves come out in order; the captures are put in order as the
    // move loop reaches them.
    const bool capturesOnly = ply > state.searchDepth + state.forcingPlies;
    if (capturesOnly)
        board.GenScoredCaptures<S>(list, ordering);
    else
        GenForcingMoves<S>(board, list, ordering);
    state.generatedMoves += list.num;
    if (ply < StatPlies) state.generatedPerPly[ply] += list.num;

    Score best = standPat;
    SearchMoves<S>(board, list, ply, alpha, beta, onExpected, true, capturesOnly, best);
    return best;
}

template <Side S>
const Move* ComputerChessPlayer::SearchMoves(ChessBoard& board, MoveList& list, int ply, Score& alpha, Score& beta,
                                             bool onExpected, bool quiescent, bool unsorted, Score& best) {
    using Mover = SideTraits<S>;
    constexpr Side Them = Opponent(S);
    // White raises alpha, Black lowers beta; the other bound is the opponent's.
    Score& ownBound = Mover::IsWhite ? alpha : beta;
    const Score opponentBound = Mover::IsWhite ? beta : alpha;
    const Move* bestMove = nullptr;
    for (int i = 0; i < list.num; ++i) {
        if (unsorted) SelectBestMove<S>(list, i);
        Move& move = list.m[i];
        ++state.visitedNodes;
        if (ply < StatPlies) ++state.visitedPerPly[ply];
        const bool childOnExpected =
            onExpected && ply <= state.expectedLine.depth && SameMove(move, state.expectedLine.m[ply]);
        UnmoveInfo info;
        board.MakeMove<S>(move, info, false, false);
        // Beyond the horizon a check is answered by a full-width node, so that
        // every evasion is tried.
        const bool fullWidthReply = quiescent ? (board.flags & Mover::EnemyInCheck) != 0 : ply < state.searchDepth;
        const Score score = fullWidthReply ? Search<Them>(board, ply + 1, alpha, beta, childOnExpected)
                                           : Quiesce<Them>(board, ply + 1, alpha, beta, childOnExpected);
        board.UnmakeMove<S>(move, info);

        if (Mover::Better(score, best)) {
            best = score;
            move.score = score;
            bestMove = &move;
            ExtendLine(ply, move);
        }
        if (CutsOff<S>(score, opponentBound, state.options.bias)) break;
        if (Mover::Better(score, ownBound)) ownBound = score;
    }
    return bestMove;
}

void ComputerChessPlayer::ExtendLine(int ply, Move move) {
    if (ply >= PathPlyLimit - 1) return;
    BestPath& line = state.plyPath[ply];
    const BestPath& below = state.plyPath[ply + 1];
    line.m[ply] = move;
    line.depth = below.depth < MaxPathMoves ? below.depth : MaxPathMoves - 1;
    for (int p = ply + 1; p <= line.depth; ++p) line.m[p] = below.m[p];
}

template <Side S>
void ComputerChessPlayer::GenForcingMoves(ChessBoard& board, MoveList& list, const OrderingScorer<S>& ordering) {
    const auto forcing = [&board](Move move) {
        return move.GivesCheck() || (move.IsSpecial() ? !move.IsCastle() : board.board[move.dest] != Empty);
    };
    MoveList all;
    board.GenScoredMoves<S>(all, ordering);
    int left = 0;
    for (int i = 0; i < all.num; ++i) left += forcing(all.m[i]);
    // The full list is sorted only as far as its last forcing move.
    list.num = 0;
    for (int i = 0; left > 0; ++i) {
        SelectBestMove<S>(all, i);
        if (forcing(all.m[i])) {
            list.Add(all.m[i]);
            --left;
        }
    }
}

template Score ComputerChessPlayer::Search<Side::White>(ChessBoard&, int, Score, Score, bool);
template Score ComputerChessPlayer::Search<Side::Black>(ChessBoard&, int, Score, Score, bool);
template Score ComputerChessPlayer::Quiesce<Side::White>(ChessBoard&, int, Score, Score, bool);
template Score ComputerChessPlayer::Quiesce<Side::Black>(ChessBoard&, int, Score, Score, bool);
template const Move* ComputerChessPlayer::SearchMoves<Side::White>(ChessBoard&, MoveList&, int, Score&, Score&, bool,
                                                                   bool, bool, Score&);
template const Move* ComputerChessPlayer::SearchMoves<Side::Black>(ChessBoard&, MoveList&, int, Score&, Score&, bool,
                                                                   bool, bool, Score&);
template void ComputerChessPlayer::GenForcingMoves<Side::White>(ChessBoard&, MoveList&,
                                                                const OrderingScorer<Side::White>&);
template void ComputerChessPlayer::GenForcingMoves<Side::Black>(ChessBoard&, MoveList&,
                                                                const OrderingScorer<Side::Black>&);
