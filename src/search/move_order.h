// Move ordering. The legality filter of move generation makes each legal move
// and asks for its ordering score while the move stands on the board, so
// material and check bits are those after the move; the list is then sorted
// best first for the mover. The history tables that feed one of the terms are
// kept here too.
#pragma once

#include <cstdint>

#include "core/board.h"

class ComputerChessPlayer;

// Keys above every material balance: the move of the expected line, then the
// move stored in the transposition table (White's values; Black's negated).
constexpr Score ExpectedMoveScore = 20000;
constexpr Score TableMoveScore = 10000;

// History entries grow by HistoryStep while below HistoryLimit.
constexpr std::int16_t HistoryStep = 35;
constexpr std::int16_t HistoryLimit = 2800;

// prevDest is the dest byte of the move made just before this one.
template <Side S>
Score OrderingScore(const ComputerChessPlayer& player, const ChessBoard& board, Move move,
                    std::uint8_t prevDest);

// 64 * from + to over a1..h8; a special move uses the square its pawn or king
// lands on, and queen-side castling (with any unknown code) index 0.
template <Side S> int HistoryIndex(Move move);

// The best move of a full-width node earns a little in its side's table.
template <Side S> void UpdateHistory(std::int16_t* history, Move move);

// Halves every entry of both tables (toward zero), so old successes fade.
void AgeHistory(ComputerChessPlayer& player);
