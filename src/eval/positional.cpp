#include "eval/positional.h"

#include "eval/eval_side.h"
#include "eval/eval_tables.h"
#include "eval/king_safety.h"
#include "eval/pawn_terms.h"
#include "eval/piece_terms.h"

namespace {

constexpr int BishopPairBonus = 10;

// The side with more pawns gains by the table, more so the less the other
// side has left besides its pawns (its king's 35 at least).
Score PawnMajority(const ChessBoard& board) {
    const int white = SideTraits<Side::White>::Count(board, Pawn);
    const int black = SideTraits<Side::Black>::Count(board, Pawn);
    if (white > black) return WrapScore(PawnMajorityTable[black][white] * 35 / (board.bmaterial - 10 * black));
    if (black > white) return WrapScore(-(PawnMajorityTable[white][black] * 35 / (board.wmaterial - 10 * white)));
    return 0;
}

// Exactly two: a third bishop from a promotion earns nothing.
Score BishopPair(const ChessBoard& board) {
    int v = 0;
    if (SideTraits<Side::White>::Count(board, Bishop) == 2) v += BishopPairBonus;
    if (SideTraits<Side::Black>::Count(board, Bishop) == 2) v -= BishopPairBonus;
    return WrapScore(v);
}

// The term of the piece on s from its owner's point of view; kings have none.
Score PieceTerm(const ChessBoard& board, SquareIndex s, PieceCode piece) {
    const SquareIndex whiteKing = board.wkOffset, blackKing = board.bkOffset;
    switch (piece) {
    case WPawn: return WhitePawnTerm(board, s);
    case WKnight: return WhiteKnightTerm(board, s, blackKing);
    case WBishop: return WhiteBishopTerm(board, s, blackKing);
    case WRook: return WhiteRookTerm(board, s, blackKing);
    case WQueen: return WhiteQueenTerm(board, s, blackKing);
    case BPawn: return BlackPawnTerm(board, s);
    case BKnight: return BlackKnightTerm(board, s, whiteKing);
    case BBishop: return BlackBishopTerm(board, s, whiteKing);
    case BRook: return BlackRookTerm(board, s, whiteKing);
    case BQueen: return BlackQueenTerm(board, s, whiteKing);
    default: return 0;
    }
}

}  // namespace

Score PositionalEval(const ChessBoard& board, PositionalTrace* trace) {
    const Score whiteKing = WhiteKingTerm(board);
    const Score blackKing = BlackKingTerm(board);
    Score v = AddScore(whiteKing, -blackKing);
    if (trace) {
        trace->whiteKing = whiteKing;
        trace->blackKing = blackKing;
        trace->pieceCount = 0;
    }

    for (int rank = 0; rank < 8; ++rank) {
        for (SquareIndex s = MakeSquare(0, rank), end = s + 8; s < end; ++s) {
            const PieceCode piece = board.board[s];
            if (piece == Empty || (piece & (WKing | BKing) & 0xFFFF)) continue;
            const Score term = PieceTerm(board, s, piece);
            v = AddScore(v, (piece & WhiteMask) ? term : -term);
            if (trace) trace->pieces[trace->pieceCount++] = {piece, s, term};
        }
    }

    const Score majority = PawnMajority(board);
    const Score pair = BishopPair(board);
    v = AddScore(AddScore(v, majority), pair);
    if (trace) {
        trace->pawnMajority = majority;
        trace->bishopPair = pair;
    }
    return v;
}
