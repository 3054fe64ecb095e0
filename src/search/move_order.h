// Ordering scores for the legality filter of move generation. The filter makes
// each legal move and asks for its score while the move stands on the board,
// so material and check bits are those after the move.
#pragma once

#include <cstdint>

#include "core/board.h"

class ComputerChessPlayer;

// prevDest is the dest byte of the move made just before this one.
template <Side S>
Score OrderingScore(const ComputerChessPlayer& player, const ChessBoard& board, Move move,
                    std::uint8_t prevDest);
