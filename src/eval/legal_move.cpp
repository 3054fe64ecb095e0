#include "eval/legal_move.h"

#include <bit>

#include "core/legality.h"
#include "core/make_move.h"
#include "eval/eval_side.h"

namespace {

// En passant moves three pieces: it is tried on the board.
template <Side S>
bool TrialMakeLegal(ChessBoard& board, SquareIndex from, int dest) {
    Move move;
    move.source = std::uint8_t(from);
    move.dest = std::uint8_t(dest);
    UnmoveInfo info;
    board.MakeMove<S>(move, info, true, false);
    const bool inCheck = (board.flags & SideTraits<S>::InCheck) != 0;
    board.UnmakeMove<S>(move, info);
    return !inCheck;
}

// A step onto t: empty, or an enemy piece to take.
template <Side S>
bool CanEnter(const ChessBoard& board, SquareIndex t) {
    return (board.board[t] & SideTraits<S>::BlockedMask) == 0;
}

template <Side S>
bool StepsCanMove(const KingLines<S>& lines, const ChessBoard& board, SquareIndex s, const int (&steps)[8]) {
    for (int step : steps)
        if (CanEnter<S>(board, s + step) && lines.PieceMoveLegal(s, s + step)) return true;
    return false;
}

template <Side S, int N>
bool SlidesCanMove(const KingLines<S>& lines, const ChessBoard& board, SquareIndex s, const int (&directions)[N]) {
    for (int dir : directions) {
        for (SquareIndex t = s + dir;; t += dir) {
            const PieceCode cell = board.board[t];
            if (cell & SideTraits<S>::BlockedMask) break;
            if (lines.PieceMoveLegal(s, t)) return true;
            if (cell != Empty) break;  // the capture ends the ray
        }
    }
    return false;
}

constexpr int KnightJumps[8] = {25, 23, -23, -25, 14, 10, -10, -14};
constexpr int KingSteps[8] = {1, -1, 12, 13, 11, -12, -11, -13};
constexpr int BishopRays[4] = {13, 11, -13, -11};
constexpr int RookRays[4] = {12, -1, -12, 1};
constexpr int QueenRays[8] = {13, 11, -13, -11, 12, -1, -12, 1};

// An en passant capture toward side (+1 east, -1 west): the enemy pawn beside
// ours has just made its double step.
template <Side S>
bool EnPassantPossible(const ChessBoard& board, SquareIndex s, int side) {
    using E = SideTraits<S>;
    const SquareIndex victim = s + side;
    return board.prevMove.dest == victim && board.prevMove.From() == victim + 2 * E::Forward &&
           (board.board[victim] & E::EnemyPawn) != 0;
}

// A promotion is as legal as its pawn's step or capture, whatever the new
// piece, so the pawn's moves need no special codes except en passant.
template <Side S>
bool PawnMoves(const KingLines<S>& lines, ChessBoard& board, SquareIndex s, SquareIndex rankStart) {
    using T = SideTraits<S>;
    using E = SideTraits<S>;
    const int rank = RankOf(rankStart);
    const SquareIndex ahead = s + T::Forward;
    if (board.board[ahead] == Empty) {
        if (lines.PieceMoveLegal(s, ahead)) return true;
        // The double step can only help where the single step was illegal.
        if (rank == T::StartRank && board.board[ahead + T::Forward] == Empty &&
            lines.PieceMoveLegal(s, ahead + T::Forward))
            return true;
    }
    for (const int side : {East, West}) {
        const SquareIndex target = ahead + side;
        if (board.board[target] & E::EnemyMask) {
            if (lines.PieceMoveLegal(s, target)) return true;
        } else if (rank == T::EnPassantRank && EnPassantPossible<S>(board, s, side)) {
            if (TrialMakeLegal<S>(board, s, side == East ? SpecialEnPassantEast : SpecialEnPassantWest)) return true;
        }
    }
    return false;
}

template <Side S>
bool KingMoves(const KingLines<S>& lines, ChessBoard& board, SquareIndex s) {
    for (int step : KingSteps)
        if (CanEnter<S>(board, s + step) && lines.KingMoveLegal(board, s + step)) return true;
    return false;
}

}  // namespace

template <Side S>
bool PawnCanMove(ChessBoard& board, SquareIndex s, SquareIndex rankStart) {
    return PawnMoves<S>(KingLines<S>(board, false), board, s, rankStart);
}
template <Side S> bool KnightCanMove(ChessBoard& board, SquareIndex s) {
    return StepsCanMove<S>(KingLines<S>(board, false), board, s, KnightJumps);
}
template <Side S> bool BishopCanMove(ChessBoard& board, SquareIndex s) {
    return SlidesCanMove<S>(KingLines<S>(board, false), board, s, BishopRays);
}
template <Side S> bool RookCanMove(ChessBoard& board, SquareIndex s) {
    return SlidesCanMove<S>(KingLines<S>(board, false), board, s, RookRays);
}
template <Side S> bool QueenCanMove(ChessBoard& board, SquareIndex s) {
    return SlidesCanMove<S>(KingLines<S>(board, false), board, s, QueenRays);
}
// Castling is never needed: when it is legal, so is the king's step toward the rook.
template <Side S> bool KingCanMove(ChessBoard& board, SquareIndex s) {
    return KingMoves<S>(KingLines<S>(board, false), board, s);
}

template <Side S>
bool HasLegalMove(ChessBoard& board) {
    using E = SideTraits<S>;
    const KingLines<S> lines(board, false);
    // In check the king is the likeliest piece to have a move.
    const bool inCheck = lines.InCheck();
    if (inCheck && KingMoves<S>(lines, board, E::OwnKingSquare(board))) return true;

    // Each side tries its pieces from its own back rank on, where the pieces
    // that are free to move usually stand.
    const SquareSet own = board.sideSquares[SideTraits<S>::SideIndex];
    for (SquareSet left = own; left;) {
        const int index = S == Side::White ? std::countr_zero(left) : 63 - std::countl_zero(left);
        left &= ~(SquareSet(1) << index);
        const SquareIndex s = MakeSquare(index % 8, index / 8);
        const PieceCode cell = board.board[s];
        bool canMove = false;
        switch (KindOf(cell)) {
            case Pawn: canMove = PawnMoves<S>(lines, board, s, MakeSquare(0, index / 8)); break;
            case Knight: canMove = StepsCanMove<S>(lines, board, s, KnightJumps); break;
            case Bishop: canMove = SlidesCanMove<S>(lines, board, s, BishopRays); break;
            case Rook: canMove = SlidesCanMove<S>(lines, board, s, RookRays); break;
            case Queen: canMove = SlidesCanMove<S>(lines, board, s, QueenRays); break;
            case King: canMove = !inCheck && KingMoves<S>(lines, board, s); break;
        }
        if (canMove) return true;
    }
    return false;
}

#define TOLVANE_LEGAL_MOVE_INSTANCES(S)                                   \
    template bool HasLegalMove<S>(ChessBoard&);                           \
    template bool PawnCanMove<S>(ChessBoard&, SquareIndex, SquareIndex);  \
    template bool KnightCanMove<S>(ChessBoard&, SquareIndex);             \
    template bool BishopCanMove<S>(ChessBoard&, SquareIndex);             \
    template bool RookCanMove<S>(ChessBoard&, SquareIndex);               \
    template bool QueenCanMove<S>(ChessBoard&, SquareIndex);              \
    template bool KingCanMove<S>(ChessBoard&, SquareIndex);
TOLVANE_LEGAL_MOVE_INSTANCES(Side::White)
TOLVANE_LEGAL_MOVE_INSTANCES(Side::Black)
