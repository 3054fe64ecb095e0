// Standard algebraic notation (Nf3, exd5, O-O, e8=Q, Raxd1+) for the tool's
// position arguments and test suites, read and written against the legal
// moves of the side to move. The engine itself never reads or writes it.
#pragma once

#include <string>
#include <string_view>

#include "core/board.h"

// The legal moves of the side to move.
void LegalMoves(ChessBoard& board, MoveList& list);

// The move of the side to move in SAN, with "+" for check and "#" for mate.
// The board comes back unchanged.
std::string SanText(ChessBoard& board, Move move);

// The one legal move that the text names. Besides plain SAN it takes what
// test suites and people write: check and annotation marks (+ # ! ?), "e.p.",
// castling with zeros, capture and promotion signs left out, an origin given
// in more detail than needed (Ngf3, Ng1f3, Ng1-f3) and coordinates (g1f3,
// e7e8q). False when the text names no legal move or more than one.
bool FindSanMove(ChessBoard& board, std::string_view text, Move& move);
