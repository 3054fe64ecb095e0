#include "search/computer_player.h"

#include <algorithm>
#include <new>

#include "core/fatal.h"
#include "eval/endgame.h"
#include "search/clock.h"
#include "search/experience.h"
#include "search/search_threads.h"
#include "search/transposition.h"

ComputerChessPlayer::ComputerChessPlayer(SearchReporter& searchReporter, std::uint32_t tableEntries)
    : reporter(searchReporter),
      ownTable(std::make_unique<TranspositionTable>(tableEntries)),
      state(searchReporter, *ownTable) {}

ComputerChessPlayer::ComputerChessPlayer(SearchReporter& searchReporter, TranspositionTable& shared)
    : reporter(searchReporter), state(searchReporter, shared) {}

ComputerChessPlayer::~ComputerChessPlayer() = default;

void ComputerChessPlayer::SetThreads(int threads) {
    const int count = std::clamp(threads, 1, MaxSearchThreads) - 1;
    if (count == 0)
        helpers.reset();
    else if (!helpers || helpers->Count() != count)
        helpers = std::make_unique<SearchHelpers>(*state.table, count);
}

int ComputerChessPlayer::Threads() const { return helpers ? helpers->Count() + 1 : 1; }

std::int64_t ComputerChessPlayer::AllThreadsNodes() const {
    return state.visitedNodes + (helpers ? helpers->Nodes() : 0);
}

void ComputerChessPlayer::StartHelpers(const ChessBoard& board, int startDepth) {
    if (helpers) helpers->Start(board, state.rootMoves, startDepth, state.maxSearchDepth, state.options.bias);
}

void ComputerChessPlayer::FollowHelpers() {
    if (helpers) helpers->Follow(state.searchDepth);
}

void ComputerChessPlayer::StopHelpers() {
    if (helpers) helpers->Stop();
}

void ComputerChessPlayer::Configure(const SearchOptions& settings) {
    state.options = settings;
    state.options.lines = std::clamp(settings.lines, 1, MaxMultiPV);
}

void ComputerChessPlayer::ApplyLimits(const SearchLimits& limits) {
    state.signal = limits.signal;
    state.nodeLimit = limits.nodes;
    state.onlyRootMoves = limits.searchMoves;
    state.clockOnHold = false;
    state.timeLimitTicks = state.hardTimeTicks = 0;

    int depth = limits.depth >= 0 ? std::min(limits.depth, SearchDepthLimit) : SearchDepthLimit;
    // A mate in n moves lies 2n - 1 plies ahead: the root move and 2n - 2 below it.
    if (limits.mate > 0) depth = std::min(depth, 2 * limits.mate - 1);
    if (limits.infinite) {
        state.SetSearchDepth(depth);
    } else if (limits.moveTime > 0 || limits.clock >= 0) {
        const MoveTime time =
            limits.moveTime > 0
                ? FixedMoveTime(limits.moveTime, limits.overhead)
                : PlanMoveTime({limits.clock, limits.increment, limits.movesToGo, limits.overhead});
        if (time.atOnce && limits.onePlyWhenShort && !limits.ponder) {
            state.SetSearchDepth(1);
        } else {
            // The search stops at the tick; the limit in hundredths, which
            // the learning tree files, is never below the shortest think
            // time that does not warn.
            state.SetTimeLimit(std::max(std::int32_t(time.target / MillisecondsPerHundredth), MinimumThinkTime));
            state.timeLimitTicks = std::int32_t(MillisecondsToTicks(time.target));
            state.clockOnHold = limits.ponder;
        }
        state.hardTimeTicks = std::int32_t(MillisecondsToTicks(time.hard));
    } else if (limits.thinkTime > 0) {
        const std::int64_t hundredths = limits.thinkTime / MillisecondsPerHundredth;
        state.SetTimeLimit(std::int32_t(std::min<std::int64_t>(hundredths, INT32_MAX)));
    } else {
        state.SetSearchDepth(depth);
    }
    state.maxSearchDepth = std::min(state.maxSearchDepth, depth);
}

void ComputerChessPlayer::SelectEvaluators(const ChessBoard& board) {
    // A bare king against a rook or queen: the endgame evaluator, for the
    // whole search.
    if (IsBareKingEnding(board)) {
        whiteEval = blackEval = &ComputerChessPlayer::EndgameEval;
        return;
    }
    whiteEval = &ComputerChessPlayer::ToMoveEval<Side::White>;
    blackEval = &ComputerChessPlayer::ToMoveEval<Side::Black>;
}

namespace {

// The hash after move and the reply the line expects, or 0 when the line has
// no reply or the reply is not legal there.
template <Side S>
std::uint32_t PredictedHash(ChessBoard& board, Move move, const BestPath& line) {
    constexpr Side Them = Opponent(S);
    if (line.depth <= 1) return 0;
    Move ours = move, reply = line.m[1];
    UnmoveInfo ourInfo, replyInfo;
    board.MakeMove<S>(ours, ourInfo, true, true);
    MoveList replies;
    board.GenMoves<Them>(replies, nullptr);
    std::uint32_t hash = 0;
    if (MoveListContains(replies, reply)) {
        board.MakeMove<Them>(reply, replyInfo, true, true);
        hash = board.hashCode;
        board.UnmakeMove<Them>(reply, replyInfo);
    }
    board.UnmakeMove<S>(ours, ourInfo);
    return hash;
}

}  // namespace

SearchResult ComputerChessPlayer::Search(ChessBoard& board, const SearchLimits& limits) {
    ApplyLimits(limits);
    const std::int32_t start = ReadClockTicks();
    state.hardStopTime = NoStopTime;
    if (state.timedSearch) {
        state.StartClock(start);
        // A search on the opponent's time runs until it is told to start timing.
        if (state.clockOnHold) state.stopTime = state.hardStopTime = NoStopTime;
    } else if (state.hardTimeTicks > 0) {
        state.hardStopTime = ClockAfter(start, state.hardTimeTicks);
    }
    state.searchAborted = false;
    reporter.ThinkingNotice(true, progress);

    SelectEvaluators(board);
    state.table->MarkAllOld();
    Move move;
    const SearchEnd end = WithSide(board.whiteToMove, [&]<Side S>() { return Think<S>(board, move); });
    const std::int32_t milliseconds = TicksToMilliseconds(std::int64_t(ReadClockTicks()) - start);

    reporter.ThinkingNotice(false, progress);
    SearchResult result;
    result.milliseconds = milliseconds;
    FinishResult(board, move, end, result);
    reporter.StatisticsNotice(result);
    return result;
}

void ComputerChessPlayer::FinishResult(ChessBoard& board, Move move, SearchEnd end, SearchResult& result) {
    // Remember the line the search expects, to start the next search from it
    // when the opponent plays the expected reply.
    state.expectedLine.depth = 0;
    state.predictedHash = 0;
    for (int i = 0; i < state.numRemembered && end != SearchEnd::NoLegalMove; ++i) {
        if (state.remembered[i].depth > 0 && SameMove(state.remembered[i].m[0], move)) {
            state.expectedLine = state.remembered[i];
            state.predictedHash = WithSide(board.whiteToMove,
                                     [&]<Side S>() { return PredictedHash<S>(board, move, state.expectedLine); });
            break;
        }
    }

    result.move = move;
    result.line.m[0] = move;
    result.line.depth = 0;
    if (state.expectedLine.depth > 0) {
        result.line.depth = std::min(state.expectedLine.depth, MaxPathMoves - 1);
        std::copy(state.expectedLine.m + 1, state.expectedLine.m + result.line.depth + 1, result.line.m + 1);
        result.ponder = result.line.m[1];
    }
    result.nodes = state.visitedNodes;
    result.evaluations = state.evaluations;
    result.generated = state.generatedMoves;
    // A move played without searching has no depth, and needs no score.
    result.depth = result.Searched() ? state.lastCompletedDepth : 0;
    result.scored = !result.Searched() || state.iterationCompleted;
    result.end = end;
}

bool ComputerChessPlayer::ChooseMove(ChessBoard& board, Move& move, std::int32_t& timeSpent) {
    const SearchResult result = Search(board, standingLimits);
    move = result.move;
    timeSpent = std::int32_t(result.milliseconds / MillisecondsPerHundredth);
    // The game driver records the resigned game, once.
    if (WouldResign(board.whiteToMove, move.score)) {
        reporter.ResignationNotice();
        return false;
    }
    return true;
}

// ---- what a reporter sees of a search ----

std::int64_t SearchProgress::Nodes() const { return player.AllThreadsNodes(); }

int SearchProgress::SelectiveDepth() const {
    for (int ply = StatPlies - 1; ply >= 0; --ply)
        if (player.state.visitedPerPly[ply] > 0) return ply + 1;
    return 0;
}

int SearchProgress::CompletedDepth() const { return player.state.lastCompletedDepth; }

const MoveList& SearchProgress::RootMoves() const { return player.state.rootMoves; }

const BestPath* SearchProgress::RootLine(Move rootMove) const {
    for (int i = 0; i < player.state.numRemembered; ++i)
        if (SameMove(player.state.remembered[i].m[0], rootMove)) return &player.state.remembered[i];
    return nullptr;
}

int SearchProgress::Lines() const { return player.state.options.lines; }

int SearchProgress::TableUsedPermille() const { return player.Table().UsedPermille(); }
