#include <gtest/gtest.h>

#include "board_test_support.h"

namespace {

using namespace board_test;

struct AttackCase {
    const char* fen;
    const char* square;
    bool byWhite;
    bool attacked;
};

int Square(const char* name) { return MakeSquare(name[0] - 'a', name[1] - '1'); }

TEST(Attack, Table) {
    const AttackCase cases[] = {
        // Pawns attack diagonally forward only.
        {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "d4", false, true},
        {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "f4", false, true},
        {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "e4", false, false},
        {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "d6", false, false},
        {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", "d5", true, true},
        {"4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", "f3", true, false},
        // A rook along an open file, and blocked by either colour.
        {"r3k3/8/8/8/8/8/8/4K3 w - - 0 1", "a1", false, true},
        {"r3k3/8/8/8/N7/8/8/4K3 w - - 0 1", "a1", false, false},
        {"r3k3/8/8/8/n7/8/8/4K3 w - - 0 1", "a1", false, false},
        // No black bishop or queen: only neighbours count on the diagonals.
        {"4k3/8/8/3p4/8/8/8/r3K3 w - - 0 1", "e4", false, true},
        {"8/8/8/8/8/3k4/8/r3K3 w - - 0 1", "e2", false, true},
        // The king covers its eight neighbours.
        {"8/8/8/3k4/8/8/8/4K3 w - - 0 1", "c4", false, true},
        {"8/8/8/3k4/8/8/8/4K3 w - - 0 1", "e6", false, true},
        {"8/8/8/3k4/8/8/8/4K3 w - - 0 1", "f5", false, false},
        // Knights, bishops and queens from afar.
        {"4k3/8/8/8/8/5n2/8/4K3 w - - 0 1", "e1", false, true},
        {"4k3/8/8/8/8/8/8/B3K3 w - - 0 1", "h8", true, true},
        {"4k3/8/8/8/3P4/8/8/B3K3 w - - 0 1", "h8", true, false},
        {"4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "a8", true, true},
        {"4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", "b8", true, false},
    };
    for (const AttackCase& c : cases) {
        ChessBoard board;
        LoadFen(board, c.fen);
        const int square = Square(c.square);
        const bool attacked = c.byWhite ? board.IsAttackedByWhite(square) : board.IsAttackedByBlack(square);
        EXPECT_EQ(attacked, c.attacked) << c.fen << " " << c.square << (c.byWhite ? " by white" : " by black");
    }
}

}  // namespace
