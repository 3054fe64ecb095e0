// The leaf evaluators the search calls: the normal one for each side to move
// and the bare-king one for either. Each scores the position on the board
// from White's point of view, given the node's context.
#pragma once

#include <cstdint>

#include "core/board.h"

struct EvalContext {
    int ply;                    // from the root: mates and good scores shrink with it
    Score alpha, beta;          // the node's window; far outside it the score stays rough
    std::int32_t& evaluations;  // counts every evaluation
};

// The side to move S: mate and stalemate, the draw rules, material and the
// king's placement, then (inside the window) the positional terms and tempo.
template <Side S> Score ToMoveScore(ChessBoard& board, const EvalContext& context);

// The bare-king ending, for either side to move; the window is not used.
Score EndgameScore(ChessBoard& board, const EvalContext& context);
