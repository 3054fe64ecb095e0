#include "search/move_order.h"

// Placeholder until the computer player's ordering terms are in place.
template <Side S>
Score OrderingScore(const ComputerChessPlayer&, const ChessBoard&, Move, std::uint8_t) {
    return 0;
}

template Score OrderingScore<Side::White>(const ComputerChessPlayer&, const ChessBoard&, Move, std::uint8_t);
template Score OrderingScore<Side::Black>(const ComputerChessPlayer&, const ChessBoard&, Move, std::uint8_t);
