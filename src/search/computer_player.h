// The computer player and the operations that choose a move. A front end
// sets its options (Configure), asks for a search with SearchLimits and gets a
// SearchResult; the notices on the way go to the player's SearchReporter. What
// the search keeps between nodes and between moves is the player's own
// SearchState, which only the search layer sees. The evaluators are the eval
// layer's, called through thin members.
#pragma once

#include <cstdint>
#include <memory>

#include "core/best_path.h"
#include "core/board.h"
#include "core/contracts.h"
#include "eval/evaluate.h"
#include "search/move_order.h"
#include "search/search_limits.h"
#include "search/search_reporter.h"
#include "search/search_result.h"
#include "search/search_state.h"
#include "search/transposition.h"

// Scores, from White's point of view (the mate scores are with Score).
constexpr Score ResignThreshold = 1500;
constexpr Score RootWindow = 31000;  // first bound of the root search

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
    const SearchOptions& Options() const { return state.options; }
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

    // What the reporter sees of the running or the last search.
    const SearchProgress& Progress() const { return progress; }

    // The threads a search runs on (1 to MaxSearchThreads): this player's
    // own and threads - 1 helpers, which share its table (search_threads.h).
    // One thread is the search as it always was.
    void SetThreads(int threads);
    int Threads() const;
    // The random numbers of the book, the learning tree and the draw among
    // equal root moves: carried on into another player, or seeded for
    // searches that repeat.
    const ChessRandom& Random() const { return state.random; }
    void SetRandom(const ChessRandom& generator) { state.random = generator; }
    // The player's own transposition table; a front end resizes it for its
    // memory setting.
    TranspositionTable& Table() const { return *state.table; }

    // A chosen move's score this bad for the side to move gives the game up.
    bool WouldResign(bool whiteToMove, Score score) const {
        return state.options.resign && (whiteToMove ? score <= -ResignThreshold : score >= ResignThreshold);
    }

    // ---- evaluation: the evaluators of the eval layer, counted here ----
    template <Side S> Score ToMoveEval(ChessBoard& board, int ply, Score alpha, Score beta) {
        return ToMoveScore<S>(board, EvalContext{ply, alpha, beta, state.evaluations});
    }
    // The bare-king evaluator, for either side to move.
    Score EndgameEval(ChessBoard& board, int ply, Score alpha, Score beta) {
        return EndgameScore(board, EvalContext{ply, alpha, beta, state.evaluations});
    }
    // Installs the evaluator pair for one search from the material on the board.
    void SelectEvaluators(const ChessBoard& board);
    template <Side S> Evaluator EvaluatorFor() const { return S == Side::White ? whiteEval : blackEval; }

private:
    friend class SearchProgress;  // the reporter's view of the state
    friend class SearchHelpers;   // the helper threads' players
    friend class SearchTestPeer;  // the tests of the search's internals

    // ---- drivers and root search ----
    template <Side S> SearchEnd Think(ChessBoard& board, Move& move);

    template <Side S> Score RootSearch(ChessBoard& board, Move& best);
    // A helper's search: iterations of the root list in rootMoves from
    // startDepth to maxSearchDepth, each at least leadAhead beyond the main
    // player's, until one finds a mate or signal stops it.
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

    // The limits of one search into the fields the clock and the iterations read.
    void ApplyLimits(const SearchLimits& limits);
    // Keeps the line expected after move for the next search, and fills the
    // rest of the result of the search that chose it.
    void FinishResult(ChessBoard& board, Move move, SearchEnd end, SearchResult& result);

    // The nodes of the search so far on every thread: this player's, and
    // the helpers' as they last told them.
    std::int64_t AllThreadsNodes() const;

    SearchReporter& reporter;  // not owned
    std::unique_ptr<TranspositionTable> ownTable;  // null for a helper
    SearchState state;
    const SearchProgress progress{*this};  // what the reporter sees of the search
    SearchLimits standingLimits;
    std::unique_ptr<SearchHelpers> helpers;  // null on one thread
    Evaluator whiteEval = &ComputerChessPlayer::ToMoveEval<Side::White>;
    Evaluator blackEval = &ComputerChessPlayer::ToMoveEval<Side::Black>;

    // The helpers, if any, search from the root list from startDepth on,
    // until StopHelpers, which waits for their threads to end.
    void StartHelpers(const ChessBoard& board, int startDepth);
    void StopHelpers();
    // The helpers, if any, learn the iteration the main player starts now.
    void FollowHelpers();
};
