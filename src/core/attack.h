// Whether a side attacks a square, looking outward from the square. Sliding
// scans are skipped when no piece of the side that could use them shares a
// line with the square.
// Defined in a header so that make and generation can inline it; the tests
// run inside every legality check.
#pragma once

#include <array>

#include "core/board.h"
#include "core/board_traits.h"

namespace attack_detail {

// By a1..h8 number: the squares a knight jumps to, and the squares that share
// a diagonal or a rank or file with the square.
struct Reach {
    std::array<SquareSet, 64> knight{}, diagonal{}, straight{};
};
constexpr Reach BuildReach() {
    Reach reach;
    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b < 64; ++b) {
            const int df = b % 8 - a % 8, dr = b / 8 - a / 8;
            const SquareSet bit = SquareSet(1) << b;
            if (df * df + dr * dr == 5) reach.knight[a] |= bit;
            if (df != 0 && (df == dr || df == -dr)) reach.diagonal[a] |= bit;
            if ((df == 0) != (dr == 0)) reach.straight[a] |= bit;
        }
    }
    return reach;
}
inline constexpr Reach Reaches = BuildReach();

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

    // The piece sets tell which knights can jump here and whether a slider
    // shares a line with the square at all.
    using attack_detail::Reaches;
    const int index = SquareNumber(square);
    if (pieceSquares[T::IndexBase + Knight] & Reaches.knight[index]) return true;
    const SquareSet queens = pieceSquares[T::IndexBase + Queen];
    const bool diag = ((pieceSquares[T::IndexBase + Bishop] | queens) & Reaches.diagonal[index]) != 0;
    const bool orth = ((pieceSquares[T::IndexBase + Rook] | queens) & Reaches.straight[index]) != 0;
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

