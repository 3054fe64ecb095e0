// The board-side constants of each colour: flag bits, piece bits and the
// fields that belong to it. Kept apart from SideTraits because they need
// ChessBoard itself; used by make/unmake, attack tests and generation.
#pragma once

#include <cstdint>

#include "core/board.h"

template <Side S> struct BoardTraits;

template <> struct BoardTraits<Side::White> {
    static constexpr std::uint16_t KingMoved = WKMoved, KingRookMoved = WKRMoved,
                                   QueenRookMoved = WQRMoved, InCheck = WInCheck;
    static constexpr std::uint16_t ChessBoard::*KingOffset = &ChessBoard::wkOffset;
    static constexpr std::int16_t ChessBoard::*Material = &ChessBoard::wmaterial;
    // Added to the repetition byte of the position a move of this side reaches:
    // the high nibble counts positions with black to move.
    static constexpr std::uint8_t RepetitionStep = 16;
};

template <> struct BoardTraits<Side::Black> {
    static constexpr std::uint16_t KingMoved = BKMoved, KingRookMoved = BKRMoved,
                                   QueenRookMoved = BQRMoved, InCheck = BInCheck;
    static constexpr std::uint16_t ChessBoard::*KingOffset = &ChessBoard::bkOffset;
    static constexpr std::int16_t ChessBoard::*Material = &ChessBoard::bmaterial;
    static constexpr std::uint8_t RepetitionStep = 1;
};

// The one-bit piece masks of a side (the low half of its piece codes).
template <Side S> struct PieceBits {
    using T = SideTraits<S>;
    static constexpr PieceCode Pawn = T::PawnCode & 0xFFFF, Knight = T::KnightCode & 0xFFFF,
                               Bishop = T::BishopCode & 0xFFFF, Rook = T::RookCode & 0xFFFF,
                               Queen = T::QueenCode & 0xFFFF, King = T::KingCode & 0xFFFF;
};

