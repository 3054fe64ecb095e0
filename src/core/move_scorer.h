// What the legal-move generator asks of whoever wants the list ordered: a
// score for each legal move while the move stands on the board. The search
// supplies its ordering this way, so the generator knows nothing of it.
#pragma once

#include <cstdint>

#include "core/types.h"

class ChessBoard;

template <Side S>
class MoveScorer {
public:
    // move (of side S) has just been made on board; prevDest is the dest byte
    // of the move made before it. Scores are White's.
    virtual Score ScoreMove(const ChessBoard& board, Move move, std::uint8_t prevDest) const = 0;

protected:
    ~MoveScorer() = default;
};
