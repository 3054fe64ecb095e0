// The normal evaluators, one for each side to move, and the choice of the
// evaluator pair for a search.
#include "eval/endgame.h"
#include "eval/eval_side.h"
#include "eval/legal_move.h"
#include "eval/material.h"
#include "eval/positional.h"
#include "search/computer_player.h"

namespace {

// Beyond this distance outside the window the positional terms cannot bring
// the score back into it.
constexpr int LazyMargin = 220;

}  // namespace

template <Side S>
Score ComputerChessPlayer::ToMoveEval(ChessBoard& board, int ply, Score alpha, Score beta) {
    using E = EvalSide<S>;
    constexpr int Sign = E::IsWhite ? 1 : -1;
    ++evaluations;

    const bool inCheck = (board.flags & E::InCheck) != 0;
    if (!HasLegalMove<S>(board)) return inCheck ? WrapScore(-Sign * (WhiteWinScore - 10 * ply)) : Score(0);
    if (board.IsDefiniteDraw()) return 0;

    // Only the king of the side to move is placed here: at home while the
    // opponent can attack it, in the centre otherwise.
    const SquareIndex king = E::OwnKingSquare(board);
    const Score kingValue = HasAttackForce<Opponent(S)>(board) ? KingShelterTable<S>[king]
                                                               : KingActivityTable<S>[king];
    Score s = AddScore(MaterialScore(board.wmaterial, board.bmaterial), Sign * kingValue);
    if (s > beta + LazyMargin || s < alpha - LazyMargin) return s;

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

void ComputerChessPlayer::SelectEvaluators(const ChessBoard& board) {
    // A bare king against a rook or queen: the endgame evaluator, for the
    // whole search.
    if (IsBareKingEnding(board)) {
        whiteEval = blackEval = &ComputerChessPlayer::EndgameEval;
        return;
    }
    whiteEval = &ComputerChessPlayer::WhiteToMoveEval;
    blackEval = &ComputerChessPlayer::BlackToMoveEval;
}

template Score ComputerChessPlayer::ToMoveEval<Side::White>(ChessBoard&, int, Score, Score);
template Score ComputerChessPlayer::ToMoveEval<Side::Black>(ChessBoard&, int, Score, Score);
