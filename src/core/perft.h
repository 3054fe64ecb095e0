// Leaf counts of the legal-move tree, for checking the board's move
// generation and make/unmake against known figures and for timing them.
#pragma once

#include <cstdint>

#include "core/board.h"

// The number of leaves depth plies below the position (1 for depth 0). The
// last ply is counted from the legal list without being played; the moves
// above it are played the way the search plays them, trusting the check marks
// set by the generator.
std::uint64_t Perft(ChessBoard& board, int depth);

// Perft split by root move: calls report(move, leaves) once per legal root
// move in generation order and returns the total.
using PerftReport = void (*)(void* context, const ChessBoard& board, Move move, std::uint64_t leaves);
std::uint64_t PerftDivide(ChessBoard& board, int depth, PerftReport report, void* context);
