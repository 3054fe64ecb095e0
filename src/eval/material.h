// Material: the table that turns a side's material sum into a score, the
// balance of the two sides, the test for an attacking force, and the king
// position tables that go with the material score.
#pragma once

#include <array>

#include "core/board.h"
#include "core/board_traits.h"
#include "eval/eval_tables.h"

// Indexed by a material sum: 35 is a bare king, 1073 the most a side can have
// (king, nine queens, two rooks, two bishops, two knights).
constexpr int MaterialTableSize = 1074;
constexpr int BareKingMaterial = 35;

// A downward parabola with slope 10 at the starting sum 433, so a pawn is
// worth about 100 at full material and more as material comes off. Built at
// compile time; entries below a bare king are never read and stay 0.
constexpr std::array<Score, MaterialTableSize> BuildMaterialTable() {
    std::array<Score, MaterialTableSize> table{};
    for (int i = BareKingMaterial; i < MaterialTableSize; ++i) {
        const double offset = i - 1515.5;
        table[i] = Score(10.0 * (974.25 - offset * offset / 2165.0) + 0.5);
    }
    return table;
}

inline constexpr std::array<Score, MaterialTableSize> MaterialTable = BuildMaterialTable();

constexpr Score MaterialScore(int wmaterial, int bmaterial) {
    return WrapScore(MaterialTable[wmaterial] - MaterialTable[bmaterial]);
}

// A queen or two rooks, together with a bishop or a knight: enough to attack
// the other king, which then had better stay home.
template <Side S>
constexpr bool HasAttackForce(const ChessBoard& board) {
    const std::int16_t* count = board.inventory + SideTraits<S>::IndexBase;
    return (count[Queen] >= 1 || count[Rook] >= 2) && (count[Bishop] >= 1 || count[Knight] >= 1);
}

namespace printed {

// The king's square while the opponent has an attacking force: stay on the
// back rank. Values for the white king; Black reads it with the ranks mirrored.
constexpr PrintedTable KingShelter = {
    {-350, -340, -330, -320, -320, -330, -340, -350},
    {-250, -240, -230, -220, -220, -230, -240, -250},
    {-70, -80, -90, -100, -100, -90, -80, -70},
    {-55, -60, -65, -75, -75, -65, -60, -55},
    {-50, -55, -60, -65, -65, -60, -55, -50},
    {-30, -40, -40, -45, -45, -40, -40, -30},
    {-5, -7, -10, -20, -20, -10, -7, -5},
    {10, 12, 13, -17, -16, -18, 13, 10},
};

// Otherwise: come to the centre. White's and Black's tables are not mirrors
// of each other (Black's ranks 3 and 4 hold White's ranks 5 and 6 in the
// other order); both are printed here as they stand on the board.
constexpr PrintedTable WhiteKingActivity = {
    {-35, -25, -20, -15, -15, -20, -25, -35},
    {-20, -12, 0, 0, 0, 0, -12, -20},
    {-10, 0, 5, 15, 15, 5, 0, -10},
    {-10, 10, 15, 20, 20, 15, 10, -10},
    {-20, 10, 20, 20, 20, 20, 10, -20},
    {-30, 5, 10, 15, 15, 10, 5, -30},
    {-25, -10, -5, 0, 0, -5, -10, -25},
    {-30, -20, -15, -10, -10, -15, -20, -30},
};

constexpr PrintedTable BlackKingActivity = {
    {-30, -20, -15, -10, -10, -15, -20, -30},
    {-25, -10, -5, 0, 0, -5, -10, -25},
    {-30, 5, 10, 15, 15, 10, 5, -30},
    {-20, 10, 20, 20, 20, 20, 10, -20},
    {-10, 0, 5, 15, 15, 5, 0, -10},
    {-10, 10, 15, 20, 20, 15, 10, -10},
    {-20, -12, 0, 0, 0, 0, -12, -20},
    {-35, -25, -20, -15, -15, -20, -25, -35},
};

}  // namespace printed

// Good squares for S's king score high for S; Black's values are subtracted.
template <Side S> inline constexpr SquareTable KingShelterTable = ToSquareTable<S>(printed::KingShelter);
template <Side S> inline constexpr SquareTable KingActivityTable =
    ToSquareTable<Side::White>(printed::WhiteKingActivity);
// Black's activity table is its own, printed as it stands: read unmirrored on purpose.
template <> inline constexpr SquareTable KingActivityTable<Side::Black> =
    ToSquareTable<Side::White>(printed::BlackKingActivity);
