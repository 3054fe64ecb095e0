// Move ordering. The legality filter of move generation makes each legal move
// and asks for its ordering score while the move stands on the board, so
// material and check bits are those after the move; the list is then sorted
// best first for the mover. The history tables that feed one of the terms are
// kept here too.
#pragma once

#include <cstdint>

#include "core/best_path.h"
#include "core/board.h"
#include "core/move_scorer.h"

struct SearchState;

// Keys above every material balance: the move of the expected line, then the
// move stored in the transposition table (White's values; Black's negated).
constexpr Score ExpectedMoveScore = 20000;
constexpr Score TableMoveScore = 10000;

// History entries grow by HistoryStep while below HistoryLimit.
constexpr std::int16_t HistoryStep = 35;
constexpr std::int16_t HistoryLimit = 2800;

// The ordering of one node's list. Everything it reads is fixed when it is
// made: the node's ply, whether the node lies on the expected line, the move
// the transposition table suggests (one whose source is 0 matches nothing),
// and the search's expected line, the line below the parent node and the
// mover's history table.
template <Side S>
class OrderingScorer final : public MoveScorer<S> {
public:
    OrderingScorer(const SearchState& state, int ply, bool followExpected, Move hashMove);

    Score ScoreMove(const ChessBoard& board, Move move, std::uint8_t prevDest) const override;
    Score ScoreOutcome(Move move, std::uint8_t prevDest, const MoveOutcome& after) const override;

private:
    // The square bits of source and the dest byte, the parts SameMove
    // compares; NoMoveKey matches no move.
    static constexpr unsigned MoveKey(Move move) { return unsigned(move.source & 0x7F) | unsigned(move.dest) << 8; }
    static constexpr unsigned NoMoveKey = 0x10000;

    unsigned expectedKey;  // the expected line's move here, when it is followed
    unsigned tableKey;     // the table move
    unsigned replyKey;     // the reply in the parent's best line
    const std::int16_t* history;
};

// 64 * from + to over a1..h8; a special move uses the square its pawn or king
// lands on, and queen-side castling (with any unknown code) index 0.
template <Side S> int HistoryIndex(Move move);

// The best move of a full-width node earns a little in its side's table.
template <Side S> void UpdateHistory(std::int16_t* history, Move move);

// Halves every entry of both tables (toward zero), so old successes fade.
void AgeHistory(SearchState& state);
