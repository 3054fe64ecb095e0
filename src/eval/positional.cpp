#include "eval/positional.h"

#include "eval/eval_side.h"
#include "eval/eval_tables.h"
#include "eval/king_safety.h"
#include "eval/pawn_structure.h"
#include "eval/pawn_terms.h"
#include "eval/piece_terms.h"

namespace {

constexpr int BishopPairBonus = 10;

// S's gain when it has more pawns: by the table, more so the less the other
// side has left besides its pawns (its king's value at least).
template <Side S> int PawnMajorityGain(const ChessBoard& board) {
    using T = SideTraits<S>;
    const int own = T::Count(board, Pawn), enemy = T::EnemyCount(board, Pawn);
    if (own <= enemy) return 0;
    const int enemyPieces = board.*T::EnemyMaterial - MaterialValue[Pawn] * enemy;
    return PawnMajorityTable[enemy][own] * MaterialValue[King] / enemyPieces;
}

Score PawnMajority(const ChessBoard& board) {
    return WrapScore(PawnMajorityGain<Side::White>(board) - PawnMajorityGain<Side::Black>(board));
}

// Exactly two: a third bishop from a promotion earns nothing.
template <Side S> int BishopPairGain(const ChessBoard& board) {
    return SideTraits<S>::Count(board, Bishop) == 2 ? BishopPairBonus : 0;
}

Score BishopPair(const ChessBoard& board) {
    return WrapScore(BishopPairGain<Side::White>(board) - BishopPairGain<Side::Black>(board));
}

// The term of S's piece of kind on s from S's point of view; kings have none.
template <Side S> Score PieceTermFor(const ChessBoard& board, SquareIndex s, int kind) {
    const SquareIndex enemyKing = SideTraits<S>::EnemyKingSquare(board);
    switch (kind) {
    case Pawn: return PawnTerm<S>(board, s);
    case Knight: return KnightTerm<S>(board, s, enemyKing);
    case Bishop: return BishopTerm<S>(board, s, enemyKing);
    case Rook: return RookTerm<S>(board, s, enemyKing);
    case Queen: return QueenTerm<S>(board, s, enemyKing);
    default: return 0;
    }
}

Score PieceTerm(const ChessBoard& board, SquareIndex s, PieceCode piece) {
    return WithSide((piece & WhiteMask) != 0, [&]<Side S>() { return PieceTermFor<S>(board, s, KindOf(piece)); });
}

// The pawns' shapes come from the pawn structure; only their placement among
// the other pieces is worked out here. The pieces are visited through the
// piece sets: scores wrap modulo 2^16, so their order changes nothing.
template <Side S> int SidePieceTerms(const ChessBoard& board, const PawnStructure& pawns) {
    using T = SideTraits<S>;
    const SquareSet* sets = board.pieceSquares + T::IndexBase;
    const SquareIndex enemyKing = T::EnemyKingSquare(board);
    int v = PawnPlacements<S>(board, pawns.passed[T::SideIndex], pawns.guarded[T::SideIndex]);
    for (SquareSet left = sets[Knight]; left; left &= left - 1) v += KnightTerm<S>(board, FirstSquare(left), enemyKing);
    for (SquareSet left = sets[Bishop]; left; left &= left - 1) v += BishopTerm<S>(board, FirstSquare(left), enemyKing);
    for (SquareSet left = sets[Rook]; left; left &= left - 1) v += RookTerm<S>(board, FirstSquare(left), enemyKing);
    for (SquareSet left = sets[Queen]; left; left &= left - 1) v += QueenTerm<S>(board, FirstSquare(left), enemyKing);
    return v;
}

}  // namespace

Score PositionalEval(const ChessBoard& board) {
    Score v = AddScore(WhiteKingTerm(board), -BlackKingTerm(board));
    const PawnStructure& pawns = FindPawnStructure(board);
    v = AddScore(v, pawns.shapeSum + SidePieceTerms<Side::White>(board, pawns) -
                        SidePieceTerms<Side::Black>(board, pawns));
    return AddScore(AddScore(v, PawnMajority(board)), BishopPair(board));
}

Score PositionalEval(const ChessBoard& board, PositionalTrace& trace) {
    trace.whiteKing = WhiteKingTerm(board);
    trace.blackKing = BlackKingTerm(board);
    Score v = AddScore(trace.whiteKing, -trace.blackKing);
    // The breakdown lists the pieces rank by rank, files a to h, each with
    // its whole term.
    trace.pieceCount = 0;
    for (int rank = 0; rank < 8; ++rank) {
        for (SquareIndex s = MakeSquare(0, rank), end = s + 8; s < end; ++s) {
            const PieceCode piece = board.board[s];
            if (piece == Empty || (piece & (WKing | BKing) & 0xFFFF)) continue;
            const Score term = PieceTerm(board, s, piece);
            v = AddScore(v, (piece & WhiteMask) ? term : -term);
            trace.pieces[trace.pieceCount++] = {piece, s, term};
        }
    }
    trace.pawnMajority = PawnMajority(board);
    trace.bishopPair = BishopPair(board);
    return AddScore(AddScore(v, trace.pawnMajority), trace.bishopPair);
}
