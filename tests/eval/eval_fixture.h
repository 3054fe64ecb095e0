// Helpers for the evaluation tests: boards from FEN records, square names and
// term checks on a position and its colour-flipped twin.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/board.h"
#include "core/board_test_support.h"
#include "eval/positional.h"

using board_test::FlipFen;  // ranks mirrored, colours and side to move swapped

inline std::unique_ptr<ChessBoard> BoardFromFen(const std::string& fen) {
    auto board = std::make_unique<ChessBoard>();
    board_test::LoadFen(*board, fen);
    return board;
}

inline SquareIndex Sq(const char* name) { return MakeSquare(name[0] - 'a', name[1] - '1'); }

// The square where a piece on sq stands in the flipped twin.
inline SquareIndex FlipSquare(SquareIndex sq) { return MakeSquare(FileOf(sq), 7 - RankOf(sq)); }

// The term PositionalEval gave the piece on sq, from its owner's point of view.
inline Score TracedTerm(const ChessBoard& board, SquareIndex sq) {
    PositionalTrace trace;
    PositionalEval(board, trace);
    for (int i = 0; i < trace.pieceCount; ++i)
        if (trace.pieces[i].square == sq) return trace.pieces[i].value;
    ADD_FAILURE() << "no piece term for square " << sq;
    return 0;
}

// One piece's term in a position and in its flipped twin, where the same
// piece of the other colour stands on the mirrored square.
struct TermCase {
    const char* fen;
    const char* square;
    int expected;
    int twinExpected;  // differs from expected only for a one-sided rule
};

inline void CheckTermCase(const TermCase& c) {
    SCOPED_TRACE(std::string(c.fen) + " " + c.square);
    EXPECT_EQ(TracedTerm(*BoardFromFen(c.fen), Sq(c.square)), c.expected);
    EXPECT_EQ(TracedTerm(*BoardFromFen(FlipFen(c.fen)), FlipSquare(Sq(c.square))), c.twinExpected);
}
