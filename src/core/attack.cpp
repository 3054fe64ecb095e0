// Whether a side attacks a square, looking outward from the square. Sliding
// scans are skipped when the side has no piece left that could use them.
#include "core/board.h"
#include "core/board_traits.h"

namespace {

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

}  // namespace

template <Side S>
bool ChessBoard::IsAttackedBy(int square) const {
    using T = SideTraits<S>;
    using P = PieceBits<S>;

    if (inventory[T::IndexBase + Knight] > 0 &&
        ((board[square + 25] | board[square + 23] | board[square + 14] | board[square + 10] |
          board[square - 10] | board[square - 14] | board[square - 23] | board[square - 25]) &
         P::Knight) != 0)
        return true;

    const int queens = inventory[T::IndexBase + Queen];
    const bool diag = queens + inventory[T::IndexBase + Bishop] > 0;
    const bool orth = queens + inventory[T::IndexBase + Rook] > 0;
    constexpr PieceCode DiagFar = P::Queen | P::Bishop, OrthFar = P::Queen | P::Rook;
    constexpr PieceCode DiagNear = P::King | DiagFar, OrthNear = P::King | OrthFar;

    // The attacker's pawns stand behind the square as seen from their side.
    constexpr int PawnSideEast = -T::CaptureWest, PawnSideWest = -T::CaptureEast;
    constexpr int FarSideEast = T::CaptureEast, FarSideWest = T::CaptureWest;
    return RayAttacks<PawnSideEast>(board, square, DiagNear | P::Pawn, DiagFar, diag) ||
           RayAttacks<PawnSideWest>(board, square, DiagNear | P::Pawn, DiagFar, diag) ||
           RayAttacks<North>(board, square, OrthNear, OrthFar, orth) ||
           RayAttacks<East>(board, square, OrthNear, OrthFar, orth) ||
           RayAttacks<West>(board, square, OrthNear, OrthFar, orth) ||
           RayAttacks<South>(board, square, OrthNear, OrthFar, orth) ||
           RayAttacks<FarSideEast>(board, square, DiagNear, DiagFar, diag) ||
           RayAttacks<FarSideWest>(board, square, DiagNear, DiagFar, diag);
}

template bool ChessBoard::IsAttackedBy<Side::White>(int square) const;
template bool ChessBoard::IsAttackedBy<Side::Black>(int square) const;
