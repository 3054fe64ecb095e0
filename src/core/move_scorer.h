// What the legal-move generator asks of whoever wants the list ordered: a
// score for each legal move while the move stands on the board. The search
// supplies its ordering this way, so the generator knows nothing of it.
#pragma once

#include <cstdint>

#include "core/types.h"

class ChessBoard;

// What a score may read from the position after an ordinary move, found by
// the legality filter without making the move.
struct MoveOutcome {
    std::int16_t wmaterial;  // the material sums after the move
    std::int16_t bmaterial;
    bool givesCheck;
    int moverKind;          // the kind of the piece that moved
    bool enemyPawnGuards;   // an enemy pawn attacks the destination
};

template <Side S>
class MoveScorer {
public:
    // move (of side S) has just been made on board; prevDest is the dest byte
    // of the move made before it. Scores are White's.
    virtual Score ScoreMove(const ChessBoard& board, Move move, std::uint8_t prevDest) const = 0;
    // The same score for an ordinary move (dest a square) that is not made:
    // after describes the position it leads to.
    virtual Score ScoreOutcome(Move move, std::uint8_t prevDest, const MoveOutcome& after) const = 0;

protected:
    ~MoveScorer() = default;
};
