// One static evaluation taken apart, as `eval` prints it and as its page
// draws it: both read the same numbers, so the two never disagree.
#pragma once

#include "core/types.h"
#include "eval/positional.h"

struct EvalBreakdown {
    bool endgame = false;  // the bare-king evaluator: no terms, only the score
    Score material = 0;    // with the king value of the side to move
    Score positional = 0;  // what the positional evaluation returned with the trace
    PositionalTrace trace;
    Score tempo = 0;
    Score eval = 0;
};
