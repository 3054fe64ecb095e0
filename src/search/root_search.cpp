// The drivers and the root search: the shortcuts before searching, the
// prediction from the last search, and iterative deepening over the root list.
#include <algorithm>

#include "core/board_check.h"
#include "core/move_sort.h"
#include "search/clock.h"
#include "search/computer_player.h"
#include "search/experience.h"
#include "search/move_order.h"
#include "core/board_traits.h"

template <Side S>
SearchEnd ComputerChessPlayer::Think(ChessBoard& board, Move& move) {
    using Mover = SideTraits<S>;
    state.searchingForWhite = Mover::IsWhite;

    // The root list is ordered as if it stood at the ply of the last node the
    // previous search generated, against that node's table move: the root
    // sets neither, and its order has always followed from them.
    const OrderingScorer<S> ordering(state, state.currentPly, false, state.hashMove);
    board.GenMoves<S>(state.rootMoves, &ordering);
    if (state.onlyRootMoves.num > 0) KeepOnly(state.rootMoves, state.onlyRootMoves);
    move = state.rootMoves.num > 0 ? state.rootMoves.m[0] : NullMove;

    state.generatedMoves = state.rootMoves.num;
    state.visitedNodes = 0;
    DebugCheckBoardAndHistory(board, state.visitedNodes);
    state.evaluations = 0;
    for (int p = 0; p < StatPlies; ++p) state.visitedPerPly[p] = state.generatedPerPly[p] = 0;
    AgeHistory(state);

    // With a single legal move there is nothing to think about.
    if (state.rootMoves.num <= 1) return state.rootMoves.num == 1 ? SearchEnd::OnlyMove : SearchEnd::NoLegalMove;
    if (TryBookMove(state, board, move)) return SearchEnd::BookMove;
    if (TryLearnedMove(state, board, move)) return SearchEnd::LearnedMove;

    // When the opponent played the reply the last search expected, the rest
    // of that line is the best guess here, and its depth has been searched
    // already but for the two plies played.
    int startDepth = 0;
    if (board.hashCode == state.predictedHash && state.expectedLine.depth >= 2 && state.lastCompletedDepth > 1) {
        for (int i = 2; i <= state.expectedLine.depth; ++i) state.expectedLine.m[i - 2] = state.expectedLine.m[i];
        state.expectedLine.depth -= 2;
        state.numRemembered = 1;
        state.remembered[0] = state.expectedLine;
        MoveToFront(state.rootMoves, state.expectedLine.m[0]);
        move = state.rootMoves.m[0];
        startDepth = state.lastCompletedDepth - 1;
    } else {
        state.numRemembered = 0;
        state.expectedLine.depth = 0;
    }

    state.searchDepth = startDepth;
    state.plyPath[0].depth = 0;
    state.lastCompletedDepth = 0;
    state.iterationCompleted = false;
    state.prevIterationScore = state.iterationScore = Mover::Worst;
    state.savedTimeLimit = 0;

    StartHelpers(board, startDepth);
    bool mate = false;
    while (!state.searchAborted && state.searchDepth <= state.maxSearchDepth) {
        FollowHelpers();
        RootSearch<S>(board, move);
        if (!state.searchAborted) {
            state.lastCompletedDepth = state.searchDepth;
            state.iterationCompleted = true;
        }
        if (state.options.bias != 0) ChooseAmongBestRootMoves(state, move);
        mate = move.score >= MateThreshold || move.score <= -MateThreshold;  // either way
        if (mate) break;
        state.prevIterationScore = state.iterationScore;
        ++state.searchDepth;
    }
    StopHelpers();

    // A mate this move delivers itself (at ply 1) is not announced.
    const int mateScore = Mover::Sign * move.score;
    if (mateScore >= MateThreshold && mateScore < MateScoreAt(1)) state.reporter->MateNotice(MatePly(mateScore) / 2);

    if (state.savedTimeLimit != 0) {
        // The clock granted this move an extension; the next one is timed
        // again. A search the hard limit ended still reads as stopped.
        const bool stopped = state.searchAborted;
        state.SetTimeLimit(state.savedTimeLimit);
        state.searchAborted = stopped;
        state.savedTimeLimit = 0;
    }
    FileSearchedMove(state, board, move);
    return state.searchAborted ? SearchEnd::Stopped : mate ? SearchEnd::MateFound : SearchEnd::DepthReached;
}

template <Side S>
void ComputerChessPlayer::HelpSearch(ChessBoard& board, int startDepth) {
    using Mover = SideTraits<S>;
    state.searchingForWhite = Mover::IsWhite;
    state.searchAborted = false;
    state.visitedNodes = state.evaluations = 0;
    state.generatedMoves = state.rootMoves.num;
    for (int p = 0; p < StatPlies; ++p) state.visitedPerPly[p] = state.generatedPerPly[p] = 0;
    AgeHistory(state);
    state.numRemembered = 0;
    state.expectedLine.depth = 0;
    state.plyPath[0].depth = 0;
    state.prevIterationScore = state.iterationScore = Mover::Worst;
    Move move = state.rootMoves.m[0];
    for (state.searchDepth = startDepth; !state.searchAborted && state.searchDepth <= state.maxSearchDepth;) {
        RootSearch<S>(board, move);
        if (move.score >= MateThreshold || move.score <= -MateThreshold) break;
        // An iteration the main player has passed already would tell it nothing.
        const int lead = state.leadDepth ? state.leadDepth->load(std::memory_order_relaxed) + state.leadAhead : 0;
        state.searchDepth = std::max(state.searchDepth + 1, lead);
    }
}

template <Side S>
Score ComputerChessPlayer::RootSearch(ChessBoard& board, Move& best) {
    using Mover = SideTraits<S>;
    constexpr Side Them = Opponent(S);
    state.hashAtPly[0] = board.hashCode;
    Score bestScore = Mover::Worst;

    if (!state.searchAborted && state.rootMoves.num > 0) {
        // White raises alpha from -RootWindow, Black lowers beta from +RootWindow.
        Score alpha = -RootWindow, beta = RootWindow;
        Score& ownBound = Mover::IsWhite ? alpha : beta;
        // With several lines asked for, the best scores of this iteration so
        // far, best first: the bound is the last of them once there are enough.
        const int lines = std::clamp<int>(state.options.lines, 1, MaxMultiPV);
        Score topScores[MaxMultiPV];
        int topCount = 0;
        for (int i = 0; i < state.rootMoves.num; ++i) {
            Move& rootMove = state.rootMoves.m[i];
            // A move already known to be mated needs no second look.
            if (i > 0 && Mover::LosingMate(rootMove.score)) continue;

            ++state.visitedNodes;
            ++state.visitedPerPly[0];
            if (state.searchDepth > 1) state.reporter->RootMoveNotice(board, rootMove, state.searchDepth);
            LoadExpectedLine(rootMove);
            UnmoveInfo info;
            board.MakeMove<S>(rootMove, info, false, false);
            Score score;
            if (state.searchDepth > 0) {
                score = Search<Them>(board, 1, alpha, beta, true);
                if (!state.searchAborted) rootMove.score = score;
            } else {
                score = Quiesce<Them>(board, 1, alpha, beta, true);
                rootMove.score = score;
            }
            board.UnmakeMove<S>(rootMove, info);

            if (state.searchAborted) {
                // The moves this iteration did not finish sort last.
                if (i > 0)
                    for (int j = i; j < state.rootMoves.num; ++j) state.rootMoves.m[j].score = Mover::Worst;
                break;
            }
            if (state.nodeReport) state.nodeReport->store(state.visitedNodes, std::memory_order_relaxed);
            const BestPath* line = SaveRootLine(rootMove);
            if (Mover::Better(score, bestScore)) {
                bestScore = score;
                best = rootMove;
                state.iterationScore = score;
                if (state.searchDepth > 1) {
                    state.reporter->BestMoveNotice(board, best, state.searchDepth);
                    if (line) state.reporter->BestPathNotice(board, *line);
                }
            }
            if (lines == 1) {
                if (!Mover::Better(ownBound, score)) ownBound = score;
                continue;
            }
            int at = std::min(topCount, lines - 1);
            if (topCount < lines) ++topCount;
            else if (!Mover::Better(score, topScores[at])) continue;
            for (; at > 0 && Mover::Better(score, topScores[at - 1]); --at) topScores[at] = topScores[at - 1];
            topScores[at] = score;
            if (topCount == lines && !Mover::Better(ownBound, topScores[lines - 1])) ownBound = topScores[lines - 1];
        }
    }

    // Best first for S, the earliest of equal scores first.
    SortMovesByScore<S>(state.rootMoves);
    return bestScore;
}

void ComputerChessPlayer::KeepOnly(MoveList& list, const MoveList& allowed) {
    int kept = 0;
    for (int i = 0; i < list.num; ++i)
        if (MoveListContains(allowed, list.m[i])) list.m[kept++] = list.m[i];
    list.num = std::uint16_t(kept);
}

BestPath* ComputerChessPlayer::SaveRootLine(Move rootMove) {
    BestPath* entry = nullptr;
    for (int i = 0; i < state.numRemembered && !entry; ++i)
        if (SameMove(state.remembered[i].m[0], rootMove)) entry = &state.remembered[i];
    if (!entry) {
        if (state.numRemembered == MaxRemembered) {
            state.reporter->RootLineOverflowNotice();
            return nullptr;
        }
        entry = &state.remembered[state.numRemembered++];
    }
    *entry = state.plyPath[1];
    entry->m[0] = rootMove;
    return entry;
}

void ComputerChessPlayer::LoadExpectedLine(Move rootMove) {
    for (int i = 0; i < state.numRemembered; ++i) {
        if (state.remembered[i].depth > 0 && SameMove(state.remembered[i].m[0], rootMove)) {
            state.expectedLine = state.remembered[i];
            return;
        }
    }
    state.expectedLine.depth = 0;
}

void ComputerChessPlayer::MoveToFront(MoveList& list, Move move) {
    for (int j = 1; j < list.num; ++j) {
        if (SameMove(list.m[j], move)) {
            // The list's own copy keeps the check mark this position gives it.
            Move front = list.m[j];
            front.score = move.score;
            for (int k = j; k > 0; --k) list.m[k] = list.m[k - 1];
            list.m[0] = front;
            return;
        }
    }
}

template SearchEnd ComputerChessPlayer::Think<Side::White>(ChessBoard&, Move&);
template SearchEnd ComputerChessPlayer::Think<Side::Black>(ChessBoard&, Move&);
template void ComputerChessPlayer::HelpSearch<Side::White>(ChessBoard&, int);
template void ComputerChessPlayer::HelpSearch<Side::Black>(ChessBoard&, int);
template Score ComputerChessPlayer::RootSearch<Side::White>(ChessBoard&, Move&);
template Score ComputerChessPlayer::RootSearch<Side::Black>(ChessBoard&, Move&);
