// The leaf evaluators the search calls: the normal one for each side to move
// and the bare-king one for either. Each scores the position on the board
// from White's point of view, given the node's context.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "eval/positional.h"

// Where a normal evaluation stopped.
enum class EvalEnd : std::uint8_t {
    AllTerms,     // every term below was added
    Lazy,         // far outside the window: material and king only
    Mated,        // the side to move has no move and is in check
    Stalemate,    // the side to move has no move
    DrawnByRule,  // drawn by rule, whatever the material
};

// Term by term record of one normal evaluation, so that a breakdown shows
// exactly what the evaluator computed. All from White's point of view, except
// as PositionalTrace says.
struct EvalTrace {
    EvalEnd end = EvalEnd::AllTerms;
    Score material = 0;    // the balance of the pieces, kings included
    Score king = 0;        // the placement of the king of the side to move
    Score positional = 0;  // the sum of the terms listed in positionalTerms
    PositionalTrace positionalTerms;
    Score tempo = 0;
    Score distance = 0;  // the pull toward 0 by the ply
    Score score = 0;     // what the evaluator returned: the terms added so far, or the mate or draw score
};

struct EvalContext {
    int ply;                    // from the root: mates and good scores shrink with it
    Score alpha, beta;          // the node's window; far outside it the score stays rough
    std::int32_t& evaluations;  // counts every evaluation
};

// The side to move S: mate and stalemate, the draw rules, material and the
// king's placement, then (inside the window) the positional terms and tempo.
template <Side S> Score ToMoveScore(ChessBoard& board, const EvalContext& context);
// The same evaluation, recording each term in trace. The search calls the one
// above, compiled without a line of the trace.
template <Side S> Score ToMoveScore(ChessBoard& board, const EvalContext& context, EvalTrace& trace);

// The bare-king ending, for either side to move; the window is not used.
Score EndgameScore(ChessBoard& board, const EvalContext& context);
