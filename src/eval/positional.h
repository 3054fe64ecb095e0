// The positional part of the normal evaluators, from White's point of view:
// king safety, pawn structure, piece activity, majorities and the bishop pair.
#pragma once

#include "core/board.h"

// Term by term record of one evaluation, filled by PositionalEval when asked
// for, so that a breakdown always shows what the evaluator itself computed.
struct PositionalTrace {
    struct Piece {
        PieceCode piece;
        SquareIndex square;
        Score value;  // from the piece owner's point of view
    };

    Score whiteKing = 0;  // each king term from its owner's point of view
    Score blackKing = 0;
    int pieceCount = 0;
    Piece pieces[64];  // pawns, knights, bishops, rooks and queens, in scan order
    Score pawnMajority = 0;  // as added, from White's point of view
    Score bishopPair = 0;
};

Score PositionalEval(const ChessBoard& board);
// The same score, each term recorded in trace. A separate path, visiting the
// pieces by square and each with its whole term, so that the search's
// evaluation carries no test for a trace.
Score PositionalEval(const ChessBoard& board, PositionalTrace& trace);
