// Whether a side attacks a square, looking outward from the square. Sliding
// scans are skipped when the side has no piece left that could use them.
// Defined in a header so that make and generation can inline it; the tests
// run inside every legality check.
#pragma once

#include "core/board.h"
#include "core/board_traits.h"

namespace attack_detail {

// The neighbouring cell in direction Dir decides on its own when it holds
// anything; only an empty neighbour lets the scan continue to the first
// occupied cell, which the border always supplies.
template <int Dir>
inline bool RayAttacks(const PieceCode* cells, int square, PieceCode nearMask, PieceCode farMask,
                       bool slidersLeft) {
    int target = square + Dir;
    PieceCode cell = cells[target];
    if (cell != Empty) return (cell & nearMask) != 0;
    if (!slidersLeft) return false;
    do {
        target += Dir;
        cell = cells[target];
    } while (cell == Empty);
    return (cell & farMask) != 0;
}

}  // namespace attack_detail

template <Side S>
inline bool ChessBoard::IsAttackedBy(int square) const {
    using T = SideTraits<S>;

    if (inventory[T::IndexBase + Knight] > 0 &&
        ((board[square + 25] | board[square + 23] | board[square + 14] | board[square + 10] |
          board[square - 10] | board[square - 14] | board[square - 23] | board[square - 25]) &
         T::OwnKnight) != 0)
        return true;

    const int queens = inventory[T::IndexBase + Queen];
    const bool diag = queens + inventory[T::IndexBase + Bishop] > 0;
    const bool orth = queens + inventory[T::IndexBase + Rook] > 0;
    constexpr PieceCode DiagFar = T::OwnQueen | T::OwnBishop, OrthFar = T::OwnQueen | T::OwnRook;
    constexpr PieceCode DiagNear = T::OwnKing | DiagFar, OrthNear = T::OwnKing | OrthFar;

    // The attacker's pawns stand behind the square as seen from their side.
    constexpr int PawnSideEast = -T::CaptureWest, PawnSideWest = -T::CaptureEast;
    constexpr int FarSideEast = T::CaptureEast, FarSideWest = T::CaptureWest;
    return attack_detail::RayAttacks<PawnSideEast>(board, square, DiagNear | T::OwnPawn, DiagFar, diag) ||
           attack_detail::RayAttacks<PawnSideWest>(board, square, DiagNear | T::OwnPawn, DiagFar, diag) ||
           attack_detail::RayAttacks<North>(board, square, OrthNear, OrthFar, orth) ||
           attack_detail::RayAttacks<East>(board, square, OrthNear, OrthFar, orth) ||
           attack_detail::RayAttacks<West>(board, square, OrthNear, OrthFar, orth) ||
           attack_detail::RayAttacks<South>(board, square, OrthNear, OrthFar, orth) ||
           attack_detail::RayAttacks<FarSideEast>(board, square, DiagNear, DiagFar, diag) ||
           attack_detail::RayAttacks<FarSideWest>(board, square, DiagNear, DiagFar, diag);
}

