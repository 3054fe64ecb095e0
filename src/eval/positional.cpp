#include "eval/positional.h"

// Placeholder until the positional terms are in place: material only.
Score PositionalEval(const ChessBoard&) { return 0; }
