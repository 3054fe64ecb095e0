// One static evaluation taken apart, as `eval` prints it and as its page
// draws it: both read the evaluator's own trace, so neither can disagree
// with the evaluator or with the other.
#pragma once

#include "core/types.h"
#include "eval/evaluate.h"

struct EvalBreakdown {
    bool endgame = false;  // the bare-king evaluator: no terms, only the score
    EvalTrace trace;       // the normal evaluator's record; unused for the endgame
    Score eval = 0;

    // The material balance with the king of the side to move, as the
    // evaluator takes it before the positional terms.
    Score MaterialWithKing() const { return AddScore(trace.material, trace.king); }
};
