// The learning tree: the engine's memory of earlier games, kept in the
// learning file (learning_file.h). A position is known by the moves that led
// to it from the initial position. For each such position the tree holds the
// moves searches chose there, with their think time and effort, and the net
// result of decided games through each move. The three learning operations
// walk a game's moves through the tree and store, pick or score along them.
//
// Every walk is bounded by the number of records, and an operation that meets
// a damaged file (a broken link, a cycle) stops there and changes nothing.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/game_result.h"
#include "core/random.h"
#include "knowledge/learning_file.h"

// A position's list is considered with at most this many moves when picking.
constexpr int LearnMaxAlternatives = 128;
// A list holds each move of its position at most once, and no position has
// more moves than a move list holds: a longer list is damage, whatever the
// file's length. With the path bound, every walk is bounded before the first
// read.
constexpr int LearnMaxListLength = MaxMoves;

// What filing a searched move did.
enum class SearchedMoveOutcome {
    NotStored,      // too deep in the game, no usable file, damage or a failed write
    AlreadyStored,  // the position had the move; updated when the search was better
    StoredAnew,     // a new record, with path records for the moves before it
};

// A handle on the learning file that knows its records as a tree of games.
class LearnTree final : public LearningFile {
public:
    using LearningFile::LearningFile;

    SearchedMoveOutcome RecordSearchedMove(const ChessBoard& board, Move move, std::int32_t thinkTime,
                                           std::int32_t evalCount);
    bool PickLearnedMove(const ChessBoard& board, Move& move, std::int32_t leastThinkTime,
                         const MoveList& legalMoves, ChessRandom& random);
    void RecordGameResult(const ChessBoard& board, GameResult result);

    static int BranchWeight(const LearnBranch& branch, bool whiteToMove);

private:
    struct WalkEnd;
    // Follows a list from head looking for move. Answers true with the record's
    // index and contents when found; false at the end of the list or on damage
    // (then damage is set). Bounded by the number of records and by LearnMaxListLength.
    bool FindInList(std::int32_t head, Move move, std::int32_t& index, LearnBranch& found);
    // Checks a link read from record from: NoBranch or a record of the file.
    bool CheckLink(std::int32_t link, std::int32_t from);
    // Follows the first plies moves of the game; see learning_tree.cpp.
    void WalkGame(const ChessBoard& board, int plies, WalkEnd& end);
};
