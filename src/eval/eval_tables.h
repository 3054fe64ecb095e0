// The square tables of the positional terms, laid out as a chess player reads
// them (rank 8 first, files a to h) and turned into mailbox-indexed arrays in
// one place. A black piece reads the same printed table with the ranks
// mirrored, so each printed table yields a white and a black array.
#pragma once

#include <array>
#include <cstdint>

#include "core/types.h"

// Printed form: row 0 is rank 8, column 0 the a-file.
using PrintedTable = std::int16_t[8][8];

// Mailbox form, indexed by SquareIndex; border cells hold 0.
using SquareTable = std::array<std::int16_t, BoardCells>;

// The single conversion from the printed layout to square indices. For White
// the printed row of rank r is 7 - r; for Black the ranks are mirrored, so
// Black's rank r reads the row White's rank 7 - r reads.
template <Side S>
constexpr SquareTable ToSquareTable(const PrintedTable& printed) {
    SquareTable table{};
    for (int rank = 0; rank < 8; ++rank) {
        const int row = S == Side::White ? 7 - rank : rank;
        for (int file = 0; file < 8; ++file) table[MakeSquare(file, rank)] = printed[row][file];
    }
    return table;
}

// The printed tables.
namespace printed {

// Pawn square values; ranks 1, 6, 7 and 8 are all 0.
constexpr PrintedTable Pawn = {
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 1, 3, 3, 1, 0, 0},
    {0, 0, 4, 7, 7, 4, 0, 0},
    {1, 0, -1, 1, 1, -1, 0, 1},
    {0, 0, 1, -1, -1, 1, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},
};

constexpr PrintedTable Knight = {
    {-9, -7, -5, -4, -4, -5, -7, -9},
    {-6, 2, 1, 0, 0, 1, 2, -6},
    {-4, 3, 6, 8, 8, 6, 3, -4},
    {-4, 6, 8, 10, 10, 8, 6, -4},
    {-5, 2, 6, 7, 7, 6, 2, -5},
    {-7, 1, 5, 3, 3, 5, 1, -7},
    {-8, -3, -1, -1, -1, -1, -3, -8},
    {-10, -9, -8, -7, -7, -8, -9, -10},
};

constexpr PrintedTable Bishop = {
    {-7, -5, -4, -3, -3, -4, -5, -7},
    {-5, 1, 0, 0, 0, 0, 1, -5},
    {-2, 2, 3, 3, 3, 3, 2, -2},
    {-1, 4, 2, 3, 3, 2, 4, -1},
    {-1, 3, 4, 3, 3, 4, 3, -1},
    {-1, 1, 3, 0, 0, 3, 1, -1},
    {-3, 5, 0, 2, 2, 0, 5, -3},
    {-7, -6, -6, -3, -3, -6, -6, -7},
};

constexpr PrintedTable Queen = {
    {-15, -12, -8, -5, -5, -8, -12, -15},
    {-11, -8, -5, -3, -3, -5, -8, -11},
    {-8, -2, -1, 0, 0, -1, -2, -8},
    {-7, -1, 0, 1, 1, 0, -1, -7},
    {-7, -1, 0, 1, 1, 0, -1, -7},
    {-8, -2, -1, 0, 0, -1, -2, -8},
    {-10, -5, -2, 0, 0, -2, -5, -10},
    {-14, -10, -8, -2, -2, -8, -10, -14},
};

// Lone king's distance from the centre, for the bare-king ending. It is
// symmetric in the ranks, so both colours read the same array.
constexpr PrintedTable Edge = {
    {100, 90, 70, 50, 50, 70, 90, 100},
    {90, 70, 35, 20, 20, 35, 70, 90},
    {70, 35, 15, 10, 10, 15, 35, 70},
    {50, 20, 10, 0, 0, 10, 20, 50},
    {50, 20, 10, 0, 0, 10, 20, 50},
    {70, 35, 15, 10, 10, 15, 35, 70},
    {90, 70, 35, 20, 20, 35, 70, 90},
    {100, 90, 70, 50, 50, 70, 90, 100},
};

}  // namespace printed

template <Side S> inline constexpr SquareTable PawnTable = ToSquareTable<S>(printed::Pawn);
template <Side S> inline constexpr SquareTable KnightTable = ToSquareTable<S>(printed::Knight);
template <Side S> inline constexpr SquareTable BishopTable = ToSquareTable<S>(printed::Bishop);
template <Side S> inline constexpr SquareTable QueenTable = ToSquareTable<S>(printed::Queen);
inline constexpr SquareTable EdgeTable = ToSquareTable<Side::White>(printed::Edge);

// Pawn majority, indexed [fewer][more] by the two sides' pawn counts.
constexpr std::int16_t PawnMajorityTable[9][9] = {
    {0, 120, 140, 150, 157, 162, 167, 170, 172},
    {0, 0, 55, 70, 80, 90, 97, 105, 110},
    {0, 0, 0, 10, 20, 30, 40, 50, 60},
    {0, 0, 0, 0, 6, 15, 20, 25, 30},
    {0, 0, 0, 0, 0, 4, 10, 12, 15},
    {0, 0, 0, 0, 0, 0, 3, 5, 10},
    {0, 0, 0, 0, 0, 0, 0, 2, 3},
    {0, 0, 0, 0, 0, 0, 0, 0, 1},
    {0, 0, 0, 0, 0, 0, 0, 0, 0},
};
