#include "search/computer_player.h"

#include <algorithm>
#include <new>

#include "core/fatal.h"
#include "eval/endgame.h"
#include "search/clock.h"
#include "search/experience.h"
#include "search/search_threads.h"
#include "search/transposition.h"

namespace {

constexpr std::int32_t MinimumTimeLimit = 10;

std::unique_ptr<std::int16_t[]> NewHistoryTable() {
    return std::unique_ptr<std::int16_t[]>(new (std::nothrow) std::int16_t[HistorySize]());
}

}  // namespace

ComputerChessPlayer::ComputerChessPlayer(ChessUI& ui, std::uint32_t tableEntries)
    : ChessPlayer(ui),
      whiteHistory(NewHistoryTable()),
      blackHistory(NewHistoryTable()),
      ownTable(std::make_unique<TranspositionTable>(tableEntries)),
      table(ownTable.get()) {
    ClearLines();
}

ComputerChessPlayer::ComputerChessPlayer(ChessUI& ui, TranspositionTable& shared)
    : ChessPlayer(ui), whiteHistory(NewHistoryTable()), blackHistory(NewHistoryTable()), table(&shared) {
    ClearLines();
}

void ComputerChessPlayer::ClearLines() {
    // The search cannot run without its history tables.
    if (!whiteHistory || !blackHistory) FatalError("Out of memory creating ComputerChessPlayer");
    for (BestPath& line : remembered) line.depth = 0;
    expectedLine.depth = 0;
    for (BestPath& line : plyPath) line.depth = 0;
}

ComputerChessPlayer::~ComputerChessPlayer() = default;

void ComputerChessPlayer::SetThreads(int threads) {
    const int count = std::clamp(threads, 1, MaxSearchThreads) - 1;
    if (count == 0)
        helpers.reset();
    else if (!helpers || helpers->Count() != count)
        helpers = std::make_unique<SearchHelpers>(*table, count);
}

int ComputerChessPlayer::Threads() const { return helpers ? helpers->Count() + 1 : 1; }

std::int64_t ComputerChessPlayer::AllThreadsNodes() const {
    return visitedNodes + (helpers ? helpers->Nodes() : 0);
}

void ComputerChessPlayer::StartHelpers(const ChessBoard& board, int startDepth) {
    if (helpers) helpers->Start(board, rootMoves, startDepth, maxSearchDepth, searchBias);
}

void ComputerChessPlayer::StopHelpers() {
    if (helpers) helpers->Stop();
}

void ComputerChessPlayer::SetTimeLimit(std::int32_t hundredths) {
    // A very short limit is suspicious but still obeyed.
    if (hundredths < MinimumTimeLimit) userInterface.InvalidTimeNotice();
    maxSearchDepth = SearchDepthLimit;
    timedSearch = true;
    searchAborted = false;
    timeLimit = hundredths;
}

void ComputerChessPlayer::SetSearchDepth(std::int32_t depth) {
    maxSearchDepth = depth;
    timedSearch = false;
    searchAborted = false;
}

void ComputerChessPlayer::SelectEvaluators(const ChessBoard& board) {
    // A bare king against a rook or queen: the endgame evaluator, for the
    // whole search.
    if (IsBareKingEnding(board)) {
        whiteEval = blackEval = &ComputerChessPlayer::EndgameEval;
        return;
    }
    whiteEval = &ComputerChessPlayer::WhiteToMoveEval;
    blackEval = &ComputerChessPlayer::BlackToMoveEval;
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

bool ComputerChessPlayer::ChooseMove(ChessBoard& board, Move& move, std::int32_t& timeSpent) {
    const std::int32_t start = ReadClockTicks();
    timeSpent = 0;
    hardStopTime = NoStopTime;
    if (timedSearch) {
        StartClock(start);
        // A search on the opponent's time runs until it is told to start timing.
        if (clockOnHold) stopTime = hardStopTime = NoStopTime;
    } else if (hardTimeTicks > 0) {
        hardStopTime = ClockAfter(start, hardTimeTicks);
    } else if (hardTimeLimit > 0) {
        hardStopTime = ClockAfter(start, std::int64_t(hardTimeLimit) * ClockTicksPerHundredth());
    }
    searchAborted = false;
    userInterface.ThinkingNotice(true);

    SelectEvaluators(board);
    table->MarkAllOld();
    const bool whiteMoves = board.whiteToMove;
    WithSide(whiteMoves, [&]<Side S>() { Think<S>(board, move); });

    timeSpent = (ReadClockTicks() - start) / ClockTicksPerHundredth();
    userInterface.ThinkingNotice(false);
    if (announceMove) userInterface.ChoiceNotice(board, move);
    userInterface.SearchStatistics(timeSpent, visitedNodes, evaluations, generatedMoves, searchDepth + 1,
                                   visitedPerPly, generatedPerPly);

    // Remember the line the search expects, to start the next search from it
    // when the opponent plays the expected reply.
    expectedLine.depth = 0;
    predictedHash = 0;
    for (int i = 0; i < numRemembered; ++i) {
        if (remembered[i].depth > 0 && SameMove(remembered[i].m[0], move)) {
            expectedLine = remembered[i];
            predictedHash =
                WithSide(whiteMoves, [&]<Side S>() { return PredictedHash<S>(board, move, expectedLine); });
            break;
        }
    }

    // The game driver records the resigned game, once.
    if (WouldResign(whiteMoves, move.score)) {
        userInterface.ResignationNotice();
        return false;
    }
    return true;
}
