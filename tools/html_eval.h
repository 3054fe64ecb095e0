// tolvane-tool eval --html: a position's evaluation as a page. The board
// carries each piece's term on its square, coloured from bad to good for the
// piece's owner; beside it the side totals, the material and the other terms.
#pragma once

#include <string>

#include "core/board.h"
#include "eval_breakdown.h"

// False with a message in error when the page cannot be written.
bool WriteEvalPage(const std::string& pagePath, const ChessBoard& board, const EvalBreakdown& breakdown,
                   std::string& error);
