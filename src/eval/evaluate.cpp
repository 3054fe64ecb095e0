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

// Without a trace (Traced false) the evaluation writes nothing but its score.
template <bool Traced> Score Finish(EvalTrace* trace, EvalEnd end, Score score) {
    if constexpr (Traced) {
        trace->end = end;
        trace->score = score;
    }
    return score;
}

template <Side S, bool Traced>
Score Evaluate(ChessBoard& board, const EvalContext& context, EvalTrace* trace) {
    using E = SideTraits<S>;
    const int ply = context.ply;
    ++context.evaluations;

    const bool inCheck = (board.flags & E::InCheck) != 0;
    if (!HasLegalMove<S>(board))
        return inCheck ? Finish<Traced>(trace, EvalEnd::Mated, E::Mated(ply))
                       : Finish<Traced>(trace, EvalEnd::Stalemate, 0);
    if (board.IsDefiniteDraw()) return Finish<Traced>(trace, EvalEnd::DrawnByRule, 0);

    // Only the king of the side to move is placed here: at home while the
    // opponent can attack it, in the centre otherwise.
    const SquareIndex kingSquare = E::OwnKingSquare(board);
    const Score material = MaterialScore(board.wmaterial, board.bmaterial);
    const Score king = WrapScore(E::Sign * (HasAttackForce<Opponent(S)>(board) ? KingShelterTable<S>[kingSquare]
                                                                                : KingActivityTable<S>[kingSquare]));
    Score s = AddScore(material, king);
    if constexpr (Traced) {
        trace->material = material;
        trace->king = king;
    }
    if (s > context.beta + LazyMargin || s < context.alpha - LazyMargin)
        return Finish<Traced>(trace, EvalEnd::Lazy, s);

    Score positional;
    if constexpr (Traced)
        positional = PositionalEval(board, trace->positionalTerms);
    else
        positional = PositionalEval(board);
    // The side to move gets a tempo point, and loses one while in check.
    const Score tempo = Score(inCheck ? -E::Sign : E::Sign);
    s = AddScore(AddScore(s, positional), tempo);
    // Sooner is better: a good score shrinks toward 0 with the distance from the root.
    const int distance = s > 0 ? -ply : s < 0 ? ply : 0;
    s = AddScore(s, distance);
    if constexpr (Traced) {
        trace->positional = positional;
        trace->tempo = tempo;
        trace->distance = WrapScore(distance);
    }
    return Finish<Traced>(trace, EvalEnd::AllTerms, s);
}

}  // namespace

template <Side S>
Score ToMoveScore(ChessBoard& board, const EvalContext& context) {
    return Evaluate<S, false>(board, context, nullptr);
}

template <Side S>
Score ToMoveScore(ChessBoard& board, const EvalContext& context, EvalTrace& trace) {
    return Evaluate<S, true>(board, context, &trace);
}

template Score ToMoveScore<Side::White>(ChessBoard&, const EvalContext&);
template Score ToMoveScore<Side::Black>(ChessBoard&, const EvalContext&);
template Score ToMoveScore<Side::White>(ChessBoard&, const EvalContext&, EvalTrace&);
template Score ToMoveScore<Side::Black>(ChessBoard&, const EvalContext&, EvalTrace&);
