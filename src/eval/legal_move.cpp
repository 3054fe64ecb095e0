#include "eval/legal_move.h"

#include "eval/eval_side.h"

namespace {

// Makes the move, reads the mover's check bit and takes the move back.
template <Side S>
bool IsLegal(ChessBoard& board, SquareIndex from, int dest) {
    Move move;
    move.source = std::uint8_t(from);
    move.dest = std::uint8_t(dest);
    UnmoveInfo info;
    board.MakeMove<S>(move, info, true, false);
    const bool inCheck = (board.flags & EvalSide<S>::InCheck) != 0;
    board.UnmakeMove<S>(move, info);
    return !inCheck;
}

// A step onto t: empty, or an enemy piece to take.
template <Side S>
bool CanEnter(const ChessBoard& board, SquareIndex t) {
    return (board.board[t] & EvalSide<S>::OwnOrBorder) == 0;
}

template <Side S>
bool StepsCanMove(ChessBoard& board, SquareIndex s, const int (&steps)[8]) {
    for (int step : steps)
        if (CanEnter<S>(board, s + step) && IsLegal<S>(board, s, s + step)) return true;
    return false;
}

template <Side S, int N>
bool SlidesCanMove(ChessBoard& board, SquareIndex s, const int (&directions)[N]) {
    for (int dir : directions) {
        for (SquareIndex t = s + dir;; t += dir) {
            const PieceCode cell = board.board[t];
            if (cell & EvalSide<S>::OwnOrBorder) break;
            if (IsLegal<S>(board, s, t)) return true;
            if (cell != Empty) break;  // the capture ends the ray
        }
    }
    return false;
}

// Queen promotions, the only kind the test needs.
constexpr int PromoteQueen = int(SpecialPromote) + int(Queen);
constexpr int PromoteQueenEast = int(SpecialPromoteCaptureEast) + int(Queen);
constexpr int PromoteQueenWest = int(SpecialPromoteCaptureWest) + int(Queen);

constexpr int KnightJumps[8] = {25, 23, -23, -25, 14, 10, -10, -14};
constexpr int KingSteps[8] = {1, -1, 12, 13, 11, -12, -11, -13};
constexpr int BishopRays[4] = {13, 11, -13, -11};
constexpr int RookRays[4] = {12, -1, -12, 1};
constexpr int QueenRays[8] = {13, 11, -13, -11, 12, -1, -12, 1};

// An en passant capture toward side (+1 east, -1 west): the enemy pawn beside
// ours has just made its double step.
template <Side S>
bool EnPassantPossible(const ChessBoard& board, SquareIndex s, int side) {
    using E = EvalSide<S>;
    const SquareIndex victim = s + side;
    return board.prevMove.dest == victim && board.prevMove.From() == victim + 2 * E::Ahead &&
           (board.board[victim] & E::EnemyPawn) != 0;
}

}  // namespace

template <Side S>
bool PawnCanMove(ChessBoard& board, SquareIndex s, SquareIndex rankStart) {
    using T = SideTraits<S>;
    using E = EvalSide<S>;
    const int rank = RankOf(rankStart);
    const bool aheadEmpty = board.board[s + T::Forward] == Empty;
    const bool eastEnemy = (board.board[s + T::CaptureEast] & E::EnemyPieces) != 0;
    const bool westEnemy = (board.board[s + T::CaptureWest] & E::EnemyPieces) != 0;

    if (rank == T::PromotionRank) {
        // One promotion per target is enough: the queen stands for all four.
        return (aheadEmpty && IsLegal<S>(board, s, PromoteQueen)) ||
               (eastEnemy && IsLegal<S>(board, s, PromoteQueenEast)) ||
               (westEnemy && IsLegal<S>(board, s, PromoteQueenWest));
    }
    if (aheadEmpty) {
        if (IsLegal<S>(board, s, s + T::Forward)) return true;
        // The double step can only help where the single step was illegal.
        if (rank == T::StartRank && board.board[s + 2 * T::Forward] == Empty &&
            IsLegal<S>(board, s, s + 2 * T::Forward))
            return true;
    }
    if (eastEnemy) {
        if (IsLegal<S>(board, s, s + T::CaptureEast)) return true;
    } else if (rank == T::EnPassantRank && EnPassantPossible<S>(board, s, East)) {
        if (IsLegal<S>(board, s, SpecialEnPassantEast)) return true;
    }
    if (westEnemy) {
        if (IsLegal<S>(board, s, s + T::CaptureWest)) return true;
    } else if (rank == T::EnPassantRank && EnPassantPossible<S>(board, s, West)) {
        if (IsLegal<S>(board, s, SpecialEnPassantWest)) return true;
    }
    return false;
}

template <Side S> bool KnightCanMove(ChessBoard& board, SquareIndex s) { return StepsCanMove<S>(board, s, KnightJumps); }
template <Side S> bool BishopCanMove(ChessBoard& board, SquareIndex s) { return SlidesCanMove<S>(board, s, BishopRays); }
template <Side S> bool RookCanMove(ChessBoard& board, SquareIndex s) { return SlidesCanMove<S>(board, s, RookRays); }
template <Side S> bool QueenCanMove(ChessBoard& board, SquareIndex s) { return SlidesCanMove<S>(board, s, QueenRays); }
// Castling is never needed: when it is legal, so is the king's step toward the rook.
template <Side S> bool KingCanMove(ChessBoard& board, SquareIndex s) { return StepsCanMove<S>(board, s, KingSteps); }

template <Side S>
bool HasLegalMove(ChessBoard& board) {
    using E = EvalSide<S>;
    const bool inCheck = (board.flags & E::InCheck) != 0;
    // In check the king is the likeliest piece to have a move.
    if (inCheck && KingCanMove<S>(board, E::OwnKingSquare(board))) return true;

    // Each side scans from its own back rank, files a to h.
    for (int relativeRank = 0; relativeRank < 8; ++relativeRank) {
        const int rank = S == Side::White ? relativeRank : 7 - relativeRank;
        const SquareIndex rankStart = MakeSquare(0, rank);
        for (SquareIndex s = rankStart; s < rankStart + 8; ++s) {
            const PieceCode cell = board.board[s];
            if ((cell & E::OwnPieces) == 0) continue;
            bool canMove = false;
            switch (KindOf(cell)) {
                case Pawn: canMove = PawnCanMove<S>(board, s, rankStart); break;
                case Knight: canMove = KnightCanMove<S>(board, s); break;
                case Bishop: canMove = BishopCanMove<S>(board, s); break;
                case Rook: canMove = RookCanMove<S>(board, s); break;
                case Queen: canMove = QueenCanMove<S>(board, s); break;
                case King: canMove = !inCheck && KingCanMove<S>(board, s); break;
            }
            if (canMove) return true;
        }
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
