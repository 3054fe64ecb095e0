// The normal evaluators, one for each side to move.
#include "eval/evaluate.h"

#include "eval/eval_side.h"
#include "eval/legal_move.h"
#include "eval/material.h"
#include "eval/positional.h"

namespace {

// Beyond this distance outside the window the positional terms cannot bring
// the score back into it.
constexpr int LazyMargin = 220;

}  // namespace

template <Side S>
Score ToMoveScore(ChessBoard& board, const EvalContext& context) {
    using E = SideTraits<S>;
    constexpr int Sign = E::IsWhite ? 1 : -1;
    const int ply = context.ply;
    ++context.evaluations;

    const bool inCheck = (board.flags & E::InCheck) != 0;
    if (!HasLegalMove<S>(board)) return inCheck ? E::Mated(ply) : Score(0);
    if (board.IsDefiniteDraw()) return 0;

    // Only the king of the side to move is placed here: at home while the
    // opponent can attack it, in the centre otherwise.
    const SquareIndex king = E::OwnKingSquare(board);
    const Score kingValue = HasAttackForce<Opponent(S)>(board) ? KingShelterTable<S>[king]
                                                               : KingActivityTable<S>[king];
    Score s = AddScore(MaterialScore(board.wmaterial, board.bmaterial), Sign * kingValue);
    if (s > context.beta + LazyMargin || s < context.alpha - LazyMargin) return s;

    s = AddScore(s, PositionalEval(board));
    // The side to move gets a tempo point, and loses one while in check.
    s = AddScore(s, inCheck ? -Sign : Sign);
    // Sooner is better: a good score shrinks toward 0 with the distance from the root.
    if (s > 0)
        s = AddScore(s, -ply);
    else if (s < 0)
        s = AddScore(s, ply);
    return s;
}

template Score ToMoveScore<Side::White>(ChessBoard&, const EvalContext&);
template Score ToMoveScore<Side::Black>(ChessBoard&, const EvalContext&);
