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
    searchingForWhite = Mover::IsWhite;

    // The root list is ordered as if it stood at the ply of the last node the
    // previous search generated, against that node's table move: the root
    // sets neither, and its order has always followed from them.
    const OrderingScorer<S> ordering(*this, currentPly, false, hashMove);
    board.GenMoves<S>(rootMoves, &ordering);
    if (onlyRootMoves.num > 0) KeepOnly(rootMoves, onlyRootMoves);
    move = rootMoves.num > 0 ? rootMoves.m[0] : NullMove;

    generatedMoves = rootMoves.num;
    visitedNodes = 0;
    DebugCheckBoardAndHistory(board, visitedNodes);
    evaluations = 0;
    for (int p = 0; p < StatPlies; ++p) visitedPerPly[p] = generatedPerPly[p] = 0;
    AgeHistory(*this);

    // With a single legal move there is nothing to think about.
    if (rootMoves.num <= 1) return rootMoves.num == 1 ? SearchEnd::OnlyMove : SearchEnd::NoLegalMove;
    if (TryBookMove(*this, board, move)) return SearchEnd::BookMove;
    if (TryLearnedMove(*this, board, move)) return SearchEnd::LearnedMove;

    // When the opponent played the reply the last search expected, the rest
    // of that line is the best guess here, and its depth has been searched
    // already but for the two plies played.
    int startDepth = 0;
    if (board.hashCode == predictedHash && expectedLine.depth >= 2 && lastCompletedDepth > 1) {
        for (int i = 2; i <= expectedLine.depth; ++i) expectedLine.m[i - 2] = expectedLine.m[i];
        expectedLine.depth -= 2;
        numRemembered = 1;
        remembered[0] = expectedLine;
        MoveToFront(rootMoves, expectedLine.m[0]);
        move = rootMoves.m[0];
        startDepth = lastCompletedDepth - 1;
    } else {
        numRemembered = 0;
        expectedLine.depth = 0;
    }

    searchDepth = startDepth;
    plyPath[0].depth = 0;
    lastCompletedDepth = 0;
    iterationCompleted = false;
    prevIterationScore = iterationScore = Mover::Worst;
    savedTimeLimit = 0;

    StartHelpers(board, startDepth);
    bool mate = false;
    while (!searchAborted && searchDepth <= maxSearchDepth) {
        RootSearch<S>(board, move);
        if (!searchAborted) {
            lastCompletedDepth = searchDepth;
            iterationCompleted = true;
        }
        if (searchBias != 0) ChooseAmongBestRootMoves(*this, move);
        mate = move.score >= MateThreshold || move.score <= -MateThreshold;  // either way
        if (mate) break;
        prevIterationScore = iterationScore;
        ++searchDepth;
    }
    StopHelpers();

    // A mate this move delivers itself (at ply 1) is not announced.
    const int mateScore = Mover::Sign * move.score;
    if (mateScore >= MateThreshold && mateScore < MateScoreAt(1)) reporter.MateNotice(MatePly(mateScore) / 2);

    if (savedTimeLimit != 0) {
        // The clock granted this move an extension; the next one is timed
        // again. A search the hard limit ended still reads as stopped.
        const bool stopped = searchAborted;
        SetTimeLimit(savedTimeLimit);
        searchAborted = stopped;
        savedTimeLimit = 0;
    }
    FileSearchedMove(*this, board, move);
    return searchAborted ? SearchEnd::Stopped : mate ? SearchEnd::MateFound : SearchEnd::DepthReached;
}

template <Side S>
void ComputerChessPlayer::HelpSearch(ChessBoard& board, int startDepth) {
    using Mover = SideTraits<S>;
    searchingForWhite = Mover::IsWhite;
    searchAborted = false;
    visitedNodes = evaluations = 0;
    generatedMoves = rootMoves.num;
    for (int p = 0; p < StatPlies; ++p) visitedPerPly[p] = generatedPerPly[p] = 0;
    AgeHistory(*this);
    numRemembered = 0;
    expectedLine.depth = 0;
    plyPath[0].depth = 0;
    prevIterationScore = iterationScore = Mover::Worst;
    Move move = rootMoves.m[0];
    for (searchDepth = startDepth; !searchAborted && searchDepth <= maxSearchDepth; ++searchDepth) {
        RootSearch<S>(board, move);
        if (move.score >= MateThreshold || move.score <= -MateThreshold) break;
    }
}

template <Side S>
Score ComputerChessPlayer::RootSearch(ChessBoard& board, Move& best) {
    using Mover = SideTraits<S>;
    constexpr Side Them = Opponent(S);
    hashAtPly[0] = board.hashCode;
    Score bestScore = Mover::Worst;

    if (!searchAborted && rootMoves.num > 0) {
        // White raises alpha from -RootWindow, Black lowers beta from +RootWindow.
        Score alpha = -RootWindow, beta = RootWindow;
        Score& ownBound = Mover::IsWhite ? alpha : beta;
        // With several lines asked for, the best scores of this iteration so
        // far, best first: the bound is the last of them once there are enough.
        const int lines = std::clamp<int>(multiPV, 1, MaxMultiPV);
        Score topScores[MaxMultiPV];
        int topCount = 0;
        for (int i = 0; i < rootMoves.num; ++i) {
            Move& rootMove = rootMoves.m[i];
            // A move already known to be mated needs no second look.
            if (i > 0 && Mover::LosingMate(rootMove.score)) continue;

            ++visitedNodes;
            ++visitedPerPly[0];
            if (searchDepth > 1) reporter.RootMoveNotice(board, rootMove, searchDepth);
            LoadExpectedLine(rootMove);
            UnmoveInfo info;
            board.MakeMove<S>(rootMove, info, false, false);
            Score score;
            if (searchDepth > 0) {
                score = Search<Them>(board, 1, alpha, beta, true);
                if (!searchAborted) rootMove.score = score;
            } else {
                score = Quiesce<Them>(board, 1, alpha, beta, true);
                rootMove.score = score;
            }
            board.UnmakeMove<S>(rootMove, info);

            if (searchAborted) {
                // The moves this iteration did not finish sort last.
                if (i > 0)
                    for (int j = i; j < rootMoves.num; ++j) rootMoves.m[j].score = Mover::Worst;
                break;
            }
            if (nodeReport) nodeReport->store(visitedNodes, std::memory_order_relaxed);
            const BestPath* line = SaveRootLine(rootMove);
            if (Mover::Better(score, bestScore)) {
                bestScore = score;
                best = rootMove;
                iterationScore = score;
                if (searchDepth > 1) {
                    reporter.BestMoveNotice(board, best, searchDepth);
                    if (line) reporter.BestPathNotice(board, *line);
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
    SortMovesByScore<S>(rootMoves);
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
    for (int i = 0; i < numRemembered && !entry; ++i)
        if (SameMove(remembered[i].m[0], rootMove)) entry = &remembered[i];
    if (!entry) {
        if (numRemembered == MaxRemembered) {
            reporter.RootLineOverflowNotice();
            return nullptr;
        }
        entry = &remembered[numRemembered++];
    }
    *entry = plyPath[1];
    entry->m[0] = rootMove;
    return entry;
}

void ComputerChessPlayer::LoadExpectedLine(Move rootMove) {
    for (int i = 0; i < numRemembered; ++i) {
        if (remembered[i].depth > 0 && SameMove(remembered[i].m[0], rootMove)) {
            expectedLine = remembered[i];
            return;
        }
    }
    expectedLine.depth = 0;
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
