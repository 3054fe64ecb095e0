#include "eval/endgame.h"

#include "eval/eval_side.h"
#include "eval/eval_tables.h"
#include "eval/evaluate.h"
#include "eval/legal_move.h"
#include "eval/material.h"

namespace {

// Puts the side ahead far above any score the normal evaluators give, so the
// search never trades the won ending for something else.
constexpr int WonEnding = 10000;

template <Side S> bool HasOnlyKing(const ChessBoard& board) {
    using E = SideTraits<S>;
    return E::Count(board, Pawn) + E::Count(board, Knight) + E::Count(board, Bishop) +
               E::Count(board, Rook) + E::Count(board, Queen) == 0;
}

template <Side S> bool HasHeavyPiece(const ChessBoard& board) {
    return SideTraits<S>::Count(board, Rook) + SideTraits<S>::Count(board, Queen) > 0;
}

// Mate or stalemate of the side to move, scored like the normal evaluators;
// false when S can move.
template <Side S> bool NoLegalMove(ChessBoard& board, int ply, Score& score) {
    if (HasLegalMove<S>(board)) return false;
    score = (board.flags & SideTraits<S>::InCheck) ? SideTraits<S>::Mated(ply) : Score(0);
    return true;
}

}  // namespace

template <Side S> Score HeavyPieceProximity(const ChessBoard& board, SquareIndex target) {
    using E = SideTraits<S>;
    Score sum = 0;
    for (int rank = 0; rank < 8; ++rank)
        for (SquareIndex s = MakeSquare(0, rank), end = s + 8; s < end; ++s)
            if (board.board[s] & E::OwnHeavy) sum = AddScore(sum, SquaredDistance(s, target));
    return WrapScore(-(sum / 4));
}

template Score HeavyPieceProximity<Side::White>(const ChessBoard&, SquareIndex);
template Score HeavyPieceProximity<Side::Black>(const ChessBoard&, SquareIndex);

namespace {

// S is ahead: its score grows as the lone king nears the edge, the kings
// come together and S's heavy pieces close in.
template <Side S> Score WonEndingScore(const ChessBoard& board, Score material) {
    using T = SideTraits<S>;
    const SquareIndex loneKing = T::EnemyKingSquare(board);
    const int kings = SquaredDistance(board.wkOffset, board.bkOffset);
    const Score score = AddScore(material, T::Sign * (WonEnding + EdgeTable[loneKing] - kings));
    return AddScore(score, T::Sign * HeavyPieceProximity<S>(board, loneKing));
}

}  // namespace

bool IsBareKingEnding(const ChessBoard& board) {
    return (HasOnlyKing<Side::White>(board) && HasHeavyPiece<Side::Black>(board)) ||
           (HasOnlyKing<Side::Black>(board) && HasHeavyPiece<Side::White>(board));
}

// The side ahead is decided afresh at every leaf, so a capture or promotion
// inside the search is scored for what it is. Draw rules come before the mate
// test here, and the window is not used.
Score EndgameScore(ChessBoard& board, const EvalContext& context) {
    const int ply = context.ply;
    ++context.evaluations;
    if (board.IsDefiniteDraw()) return 0;
    Score score;
    if (WithSide(board.whiteToMove, [&]<Side S>() { return NoLegalMove<S>(board, ply, score); }))
        return score;

    const Score material = MaterialScore(board.wmaterial, board.bmaterial);
    return WithSide(material >= 0, [&]<Side S>() { return WonEndingScore<S>(board, material); });
}
