// The computer player: everything the search keeps between nodes and between
// moves, and the operations that choose a move. A front end asks for a search
// with SearchLimits and gets a SearchResult; the notices on the way go to the
// player's SearchReporter. The evaluators are the eval layer's, called
// through thin members.
#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "core/best_path.h"
#include "core/board.h"
#include "core/contracts.h"
#include "core/random.h"
#include "eval/evaluate.h"
#include "knowledge/learning_file.h"
#include "search/move_order.h"
#include "search/search_limits.h"
#include "search/search_reporter.h"
#include "search/search_result.h"
#include "search/search_signal.h"
#include "search/transposition.h"

// Line records and repetition hashes are written only below this ply.
constexpr int PathPlyLimit = 50;
constexpr int MaxRemembered = 200;
constexpr int StatPlies = 100;
constexpr int HistorySize = 4096;
// The most root moves a search scores exactly, for a front end that shows
// that many best lines.
constexpr int MaxMultiPV = 64;

// Scores, from White's point of view (the mate scores are with Score).
constexpr Score ResignThreshold = 1500;
constexpr Score RootWindow = 31000;  // first bound of the root search

// A clock value no search reaches.
constexpr std::int32_t NoStopTime = INT32_MAX;

// The most threads one search runs on.
constexpr int MaxSearchThreads = 1024;

class SearchHelpers;

class ComputerChessPlayer : public ChessPlayer {
public:
    // Leaf evaluators: (board, ply, alpha, beta) -> White's score.
    using Evaluator = Score (ComputerChessPlayer::*)(ChessBoard&, int, Score, Score);

    // A player with a table of tableEntries entries for each side to move.
    explicit ComputerChessPlayer(SearchReporter& reporter, std::uint32_t tableEntries = TranspositionTable::TableSize);
    // A helper thread's player, searching in shared, another player's table.
    ComputerChessPlayer(SearchReporter& reporter, TranspositionTable& shared);
    ~ComputerChessPlayer() override;
    ComputerChessPlayer(const ComputerChessPlayer&) = delete;
    ComputerChessPlayer& operator=(const ComputerChessPlayer&) = delete;

    // ---- the front end's way in ----
    // How the player plays from now on.
    void Configure(const SearchOptions& settings);
    const SearchOptions& Options() const { return options; }
    // One search of the position for the side to move, within limits. The
    // board is left as it was; without a legal move the result's move is null.
    SearchResult Search(ChessBoard& board, const SearchLimits& limits);

    // The limits of the game driver's move choices from now on.
    void SetLimits(const SearchLimits& limits) { standingLimits = limits; }
    const SearchLimits& Limits() const { return standingLimits; }
    // The game driver's move choice: a search within the limits set, for the
    // side to move, which must have a move. Returns false when the player
    // resigns instead.
    bool ChooseMove(ChessBoard& board, Move& move, std::int32_t& timeSpent) override;

    SearchReporter& Reporter() const { return reporter; }
    // What the reporter sees of the running or the last search.
    const SearchProgress& Progress() const { return progress; }

    // ---- the limits of one search, as the clock and the iterations read them ----
    // Think time per move in hundredths of a second; also allows up to
    // SearchDepthLimit plies.
    void SetTimeLimit(std::int32_t hundredths);
    // Fixed depth: no clock, iterations up to searchDepth == depth.
    void SetSearchDepth(std::int32_t depth);
    void EnableTimeExtension(bool allow) { allowTimeExtension = allow; }
    void SetSearchBias(Score bias) { searchBias = bias; }
    // The threads a search runs on (1 to MaxSearchThreads): this player's
    // own and threads - 1 helpers, which share its table (search_threads.h).
    // One thread is the search as it always was.
    void SetThreads(int threads);
    int Threads() const;
    // The nodes of the search so far on every thread: this player's, and
    // the helpers' as they last told them.
    std::int64_t AllThreadsNodes() const;

    // A chosen move's score this bad for the side to move gives the game up.
    bool WouldResign(bool whiteToMove, Score score) const {
        return allowResign && (whiteToMove ? score <= -ResignThreshold : score >= ResignThreshold);
    }

    // ---- drivers and root search ----
    template <Side S> SearchEnd Think(ChessBoard& board, Move& move);

    template <Side S> Score RootSearch(ChessBoard& board, Move& best);
    // A helper's search: iterations of the root list in rootMoves from
    // startDepth to maxSearchDepth, until one finds a mate or signal stops it.
    template <Side S> void HelpSearch(ChessBoard& board, int startDepth);

    // Records plyPath[1] as the line of rootMove; null when the list is full.
    BestPath* SaveRootLine(Move rootMove);
    // expectedLine = the remembered line of rootMove, or empty.
    void LoadExpectedLine(Move rootMove);
    static void MoveToFront(MoveList& list, Move move);
    // Drops the moves of list that allowed does not hold; the order stays.
    static void KeepOnly(MoveList& list, const MoveList& allowed);

    // ---- node searches ----
    template <Side S> Score Search(ChessBoard& board, int ply, Score alpha, Score beta, bool onExpected);
    template <Side S> Score Quiesce(ChessBoard& board, int ply, Score alpha, Score beta, bool onExpected);

    // The move loop of a node: each move in list order, answered by the
    // reply node, until one cuts off. Raises the mover's bound and best (which
    // starts as the node's base score); the list's scores of the moves that
    // improved on best are written. Answers the best move, or null when none
    // beat the base score. An unsorted list is sorted move by move as the
    // loop reaches them.
    template <Side S>
    const Move* SearchMoves(ChessBoard& board, MoveList& list, int ply, Score& alpha, Score& beta, bool onExpected,
                            bool quiescent, bool unsorted, Score& best);
    // After a new best move at ply: the node's line becomes the move followed
    // by the line of the child that answered it.
    void ExtendLine(int ply, Move move);

    // Checks, captures, promotions and en passant, in the order of the full
    // list as ordering scores it.
    template <Side S>
    void GenForcingMoves(ChessBoard& board, MoveList& list, const OrderingScorer<S>& ordering);

    // Node-entry clock test; true means stop.
    bool PollClock();
    // Times the move from clock value now (in clock ticks).
    void StartClock(std::int32_t now);
    // A request on signal; true when it stops the search.
    bool AnswerSignal();

    // ---- evaluation: the evaluators of the eval layer, counted here ----
    template <Side S> Score ToMoveEval(ChessBoard& board, int ply, Score alpha, Score beta) {
        return ToMoveScore<S>(board, EvalContext{ply, alpha, beta, evaluations});
    }
    Score WhiteToMoveEval(ChessBoard& board, int ply, Score alpha, Score beta) {
        return ToMoveEval<Side::White>(board, ply, alpha, beta);
    }
    Score BlackToMoveEval(ChessBoard& board, int ply, Score alpha, Score beta) {
        return ToMoveEval<Side::Black>(board, ply, alpha, beta);
    }
    // The bare-king evaluator, for either side to move.
    Score EndgameEval(ChessBoard& board, int ply, Score alpha, Score beta) {
        return EndgameScore(board, EvalContext{ply, alpha, beta, evaluations});
    }
    // Installs the evaluator pair for one search from the material on the board.
    void SelectEvaluators(const ChessBoard& board);
    template <Side S> Evaluator EvaluatorFor() const { return S == Side::White ? whiteEval : blackEval; }

    // The player's own transposition table; a front end resizes it for its
    // memory setting.
    TranspositionTable& Table() const { return *table; }

    // The history table of S's moves.
    template <Side S> std::int16_t* History() const {
        return S == Side::White ? whiteHistory.get() : blackHistory.get();
    }

    // ---- state ----
    MoveList rootMoves;                 // scores: the latest search scores
    std::int32_t maxSearchDepth = 3;
    std::int32_t searchDepth = 0;       // full-width plies below the root move
    std::int32_t forcingPlies = 1;      // quiescence plies that also try checks
    std::int32_t visitedNodes = 0;
    std::int32_t evaluations = 0;
    std::int32_t generatedMoves = 0;
    std::int32_t visitedPerPly[StatPlies] = {};
    std::int32_t generatedPerPly[StatPlies] = {};
    Score searchBias = 1;
    bool allowTimeExtension = true;
    bool searchingForWhite = false;
    Score prevIterationScore = 0;
    Score iterationScore = 0;
    std::int32_t savedTimeLimit = 0;    // limit to restore after an extension
    bool timedSearch = false;
    bool searchAborted = false;
    std::int32_t stopTime = 0;
    std::int32_t timeLimit = 0;
    std::int32_t checkCounter = 0;
    std::int32_t checkInterval = 1;
    std::int32_t lastCheckTime = 0;
    Evaluator whiteEval = &ComputerChessPlayer::WhiteToMoveEval;
    Evaluator blackEval = &ComputerChessPlayer::BlackToMoveEval;
    std::int32_t numRemembered = 0;
    BestPath remembered[MaxRemembered];  // per root move: m[0] and its best line
    BestPath expectedLine;               // the line move ordering follows first
    BestPath plyPath[MaxPathMoves];      // entry p: best line below the node at ply p
    std::uint32_t predictedHash = 0;     // after our move and the expected reply; 0 none
    std::int32_t lastCompletedDepth = 0;
    bool iterationCompleted = false;     // the last search finished an iteration: its move has a score
    std::uint32_t hashAtPly[MaxPathMoves] = {};
    // The ply and the table move of the last node that generated its list;
    // the root and the quiescence nodes order their lists against them.
    std::int32_t currentPly = 0;
    Move hashMove{};
    std::unique_ptr<std::int16_t[]> whiteHistory;
    std::unique_ptr<std::int16_t[]> blackHistory;
    // The book, the learning tree and the choice among equally good root
    // moves draw from it; seeded from the calendar unless a tool seeds it.
    RandomGenerator random = RandomGenerator::FromClock();
    bool useOpeningBook = true;
    bool useLearnTree = true;
    bool allowResign = true;

    // ---- what a front end may add to a search; all off by default ----
    SearchSignal* signal = nullptr;      // another thread's requests, read at every node
    MoveList onlyRootMoves;              // the root moves to consider; empty: all
    std::string learnTreeFile = LearnTreeFileName;  // consulted and fed when useLearnTree
    std::int32_t nodeLimit = 0;          // visitedNodes that stop the search; 0 none
    // The move's own limit to the tick, above 0 in place of timeLimit's.
    std::int32_t timeLimitTicks = 0;
    // Ticks no search goes past, extension or not. 0: three times timeLimit
    // in a timed search, none in a fixed-depth one.
    std::int32_t hardTimeTicks = 0;
    bool clockOnHold = false;            // a timed search whose clock waits for StartClock
    // The best root moves that get exact scores, each against the bound of
    // the multiPV-th best so far rather than of the best (1 to MaxMultiPV).
    std::int32_t multiPV = 1;
    std::int32_t hardStopTime = NoStopTime;  // clock ticks
    // A helper tells its node count here after every root move, for the
    // main player's reports.
    std::atomic<std::int32_t>* nodeReport = nullptr;

private:
    friend class SearchTestPeer;  // the tests of the search's internals
    // The limits of one search into the fields the clock and the iterations read.
    void ApplyLimits(const SearchLimits& limits);
    // Keeps the line expected after move for the next search, and fills the
    // rest of the result of the search that chose it.
    void FinishResult(ChessBoard& board, Move move, SearchEnd end, SearchResult& result);

    SearchReporter& reporter;  // not owned
    const SearchProgress progress{*this};  // what the reporter sees of the search
    SearchOptions options;
    SearchLimits standingLimits;
    std::unique_ptr<TranspositionTable> ownTable;  // null for a helper
    TranspositionTable* table;
    std::unique_ptr<SearchHelpers> helpers;  // null on one thread

    void ClearLines();
    // The helpers, if any, search from the root list from startDepth on,
    // until StopHelpers, which waits for their threads to end.
    void StartHelpers(const ChessBoard& board, int startDepth);
    void StopHelpers();
};
