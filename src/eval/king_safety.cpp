#include "eval/king_safety.h"

#include "eval/eval_side.h"
#include "eval/material.h"

namespace {

// Castling prospects of a king that has not moved.
constexpr int BothRightsLeft = 20, KingsideRightLeft = 15, QueensideRightLeft = 12;
constexpr int QueensideSquareClear = 5, KingsideSquareClear = 6;

// Corner pattern of a king on its back rank.
constexpr int TrappedRook = 30, DefendingKnight = 10;

// Pawn shield, for the files west of, on and east of the king.
struct ShieldFile {
    int fileOffset;
    int pawnOneAhead;
    int uncovered;
    int pawnTwoAhead;
    PieceCode covering;  // what on the two squares beyond covers the file
};
constexpr int HeavyOnOpenFile = 23;

constexpr int OppositionBonus = 20;

constexpr SquareIndex A2 = MakeSquare(0, 1), B2 = MakeSquare(1, 1), G2 = MakeSquare(6, 1),
                      H2 = MakeSquare(7, 1), C3 = MakeSquare(2, 2), F3 = MakeSquare(5, 2);

// Squares are given as White's and mirrored for Black.
template <Side S> int CornerTerm(const PieceCode* cell, SquareIndex king) {
    using E = SideTraits<S>;
    auto rook = [cell](SquareIndex sq) { return (cell[E::Relative(sq)] & E::OwnRook) ? TrappedRook : 0; };
    auto knight = [cell](SquareIndex sq) { return (cell[E::Relative(sq)] & E::OwnKnight) ? DefendingKnight : 0; };
    switch (E::Relative(king)) {
    case SqA1: return knight(C3);
    // Intended asymmetry: White's second rook square is b2, Black's a7.
    case SqB1: return -rook(SqA1) - rook(E::IsWhite ? B2 : A2) + knight(C3);
    case SqC1: return -rook(SqB1) - rook(SqA1) - rook(A2) - rook(B2) + knight(C3);
    // Intended asymmetry: on f8 and g8 the black king gets no knight term.
    case SqF1: return -rook(SqG1) - rook(SqH1) - rook(G2) - rook(H2) + (E::IsWhite ? knight(F3) : 0);
    case SqG1: return -rook(SqH1) - rook(H2) + (E::IsWhite ? knight(F3) : 0);
    case SqH1: return knight(F3);
    default: return 0;
    }
}

// Enemy rooks and queens on a file in front of the king, up to the first
// other piece or the border.
template <Side S> int HeavyPiecesOnFile(const PieceCode* cell, SquareIndex from) {
    using E = SideTraits<S>;
    int count = 0;
    for (SquareIndex t = from;; t += E::Forward) {
        if (cell[t] & E::EnemyHeavy) ++count;
        else if (cell[t] != Empty) return count;
    }
}

template <Side S> int PawnShield(const PieceCode* cell, SquareIndex king) {
    using E = SideTraits<S>;
    // Only on the west file does the border cover the file.
    constexpr ShieldFile Files[3] = {
        {West, 20, 15, 9, E::OwnPawn | OffBoard},
        {0, 25, 35, 20, E::OwnPawn},
        {East, 20, 29, 9, E::OwnPawn},
    };
    const bool kingAtHome = E::RelativeRank(king) < 4;
    int v = 0;
    for (const ShieldFile& file : Files) {
        const SquareIndex oneAhead = king + file.fileOffset + E::Forward;
        const SquareIndex twoAhead = oneAhead + E::Forward, threeAhead = twoAhead + E::Forward;
        if (cell[oneAhead] & E::OwnPawn) {
            v += file.pawnOneAhead;
        } else if (kingAtHome && !(cell[twoAhead] & file.covering) && !(cell[threeAhead] & file.covering)) {
            // The scan of the king's own file starts in front of the king,
            // those of the neighbouring files beside it.
            const SquareIndex scanFrom = file.fileOffset == 0 ? oneAhead : king + file.fileOffset;
            v -= file.uncovered + HeavyOnOpenFile * HeavyPiecesOnFile<S>(cell, scanFrom);
        }
        if (cell[twoAhead] & E::OwnPawn) v += file.pawnTwoAhead;
    }
    return v;
}

}  // namespace

template <Side S> Score KingTerm(const ChessBoard& board) {
    using E = SideTraits<S>;
    const PieceCode* cell = board.board;
    auto clear = [cell](SquareIndex sq) { return cell[E::Relative(sq)] == Empty; };
    const std::uint16_t flags = board.flags;
    const SquareIndex king = E::OwnKingSquare(board);
    int v = 0;
    if (flags & E::KingMoved) {
        if (HasAttackForce<Opponent(S)>(board)) {
            v = CornerTerm<S>(cell, king);
            if (E::Relative(king) != SqD1 && E::Relative(king) != SqE1) v += PawnShield<S>(cell, king);
        } else {
            const int apart = king - E::EnemyKingSquare(board);
            const bool opposition = apart == 2 || apart == -2 || apart == 24 || apart == -24;
            if (opposition && E::ToMove(board)) v = OppositionBonus;
        }
    } else if (flags & E::KingRookMoved) {
        if (!(flags & E::QueenRookMoved))
            v = QueensideRightLeft + QueensideSquareClear * (clear(SqB1) + clear(SqC1) + clear(SqD1));
    } else {
        v = KingsideSquareClear * (clear(SqF1) + clear(SqG1));
        if (flags & E::QueenRookMoved)
            v += KingsideRightLeft;
        else
            v += BothRightsLeft + QueensideSquareClear * (clear(SqB1) + clear(SqC1) + clear(SqD1));
    }
    return WrapScore(v);
}

template Score KingTerm<Side::White>(const ChessBoard&);
template Score KingTerm<Side::Black>(const ChessBoard&);
