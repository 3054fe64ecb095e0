// The first piece along a line, found from the occupied squares instead of
// walking the line cell by cell.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "core/board.h"

namespace ray_detail {

constexpr int Directions[8] = {North, NorthEast, NorthWest, East, West, SouthEast, SouthWest, South};

// By direction + 13: the direction's place in Directions.
constexpr std::array<std::uint8_t, 27> BuildNumbers() {
    std::array<std::uint8_t, 27> numbers{};
    for (int r = 0; r < 8; ++r) numbers[Directions[r] + 13] = std::uint8_t(r);
    return numbers;
}
inline constexpr std::array<std::uint8_t, 27> Numbers = BuildNumbers();

// By direction and a1..h8 number: the squares from the square outward up to
// the border, and the border cell that ends the line.
struct Rays {
    std::array<std::array<SquareSet, 64>, 8> squares{};
    std::array<std::array<std::uint8_t, 64>, 8> border{};
};
constexpr Rays BuildRays() {
    Rays rays;
    for (int r = 0; r < 8; ++r) {
        for (int a = 0; a < 64; ++a) {
            int t = MakeSquare(a % 8, a / 8) + Directions[r];
            for (; IsPlayingSquare(t); t += Directions[r]) rays.squares[r][a] |= SquareSet(1) << Square64(t);
            rays.border[r][a] = std::uint8_t(t);
        }
    }
    return rays;
}
inline constexpr Rays Lines = BuildRays();

}  // namespace ray_detail

// The first cell from the playing square `from` along the queen direction
// dir that is not empty: a piece, or the border cell when the line is clear.
// A positive direction leads to higher square numbers, so the nearest piece
// is the lowest one on the line, and the highest for the other directions.
// Inlined by force: out of line, the call costs more than the walk it saves.
[[gnu::always_inline]] inline int FirstOccupiedCell(const ChessBoard& board, int from, int dir) {
    const int r = ray_detail::Numbers[dir + 13];
    const int index = SquareNumber(from);
    const SquareSet pieces = ray_detail::Lines.squares[r][index] & (board.sideSquares[0] | board.sideSquares[1]);
    if (!pieces) return ray_detail::Lines.border[r][index];
    return dir > 0 ? FirstSquare(pieces) : square_set_detail::Squares[63 - std::countl_zero(pieces)];
}
