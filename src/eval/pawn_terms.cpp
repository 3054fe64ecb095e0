#include "eval/pawn_terms.h"

#include "eval/eval_side.h"
#include "eval/eval_tables.h"

namespace {

constexpr int RimPawnPenalty = 10;
constexpr int DoubledPenalty = 14;
constexpr int IsolatedPenalty = 12;
constexpr int PhalanxProtected = 45, SingleProtected = 40;  // passed pawn
constexpr int PhalanxDefended = 5, SingleDefended = 3;      // other pawns
constexpr int SupportablePassed = 18, UnsupportedPassed = 8;
constexpr int BishopAhead = 2;
constexpr int PawnFork = 30;
constexpr int PassedBase = 8, PassedBlocker = 8;
constexpr int AdvancedBlocked = 10;

// A pawn on its sixth rank near the enemy king.
constexpr int SixthRank = 5;            // 0-based, from the owner's side
constexpr int KingPatternSquare = 5;    // each square of the pattern that holds
constexpr int KingPatternAtEdge = 3;    // the pattern runs into the border
constexpr int KingPatternQueen = 50;    // the own queen completes it
constexpr int KingAheadEast = 15;       // the king ahead on the east side only
constexpr int KingTwoFilesOver = 5;

// By rank counted from the owner's side, 0-based: ranks 5, 6 and 7.
constexpr int PassedBonus[8] = {0, 0, 0, 0, 50, 75, 150, 0};

// A pawn on its sixth rank next to the enemy king: one of the two patterns
// with the king two ranks ahead and one file to the side. toSide is +1 for
// the king on the east, -1 for the west; guard is the square diagonally ahead
// towards the king, and the pattern goes on to the square two files over and
// the square one rank ahead and three files over.
template <Side S>
int SixthRankPattern(const ChessBoard& board, SquareIndex s, int toSide, bool haveHeavy) {
    using E = SideTraits<S>;
    const PieceCode* cell = board.board;
    int v = 0;
    if (!haveHeavy || (cell[s + E::Forward + toSide] & E::EnemyPawn)) return v;
    v += KingPatternSquare;
    const PieceCode beside = cell[s + 2 * toSide];
    if (beside == OffBoard) return v + KingPatternAtEdge;
    if (cell[s + E::Forward + 3 * toSide] & E::EnemyPawn) return v;
    v += KingPatternSquare;
    if (beside & E::OwnQueen) v += KingPatternQueen;
    return v;
}

bool HasPawnOnFile(const PieceCode* cell, int file, PieceCode pawnBit) {
    if (file < 0 || file > 7) return false;
    // Ranks 2 to 7, the only ranks a pawn can stand on.
    for (int rank = 1; rank <= 6; ++rank)
        if (cell[MakeSquare(file, rank)] & pawnBit) return true;
    return false;
}

}  // namespace

template <Side S> PawnShape PawnShapeOf(const ChessBoard& board, SquareIndex s) {
    using E = SideTraits<S>;
    const PieceCode* cell = board.board;
    const int file = FileOf(s);
    const int rank = E::RelativeRank(s);

    int v = PawnTable<S>[s];
    if (file == 0 || file == 7) v -= RimPawnPenalty;

    // Doubled and passed. An enemy pawn on a neighbouring file only stops the
    // pawn from being passed; an own pawn further ahead still doubles it.
    bool passed = true;
    for (SquareIndex t = s + E::Forward; cell[t] != OffBoard; t += E::Forward) {
        if (cell[t] & E::OwnPawn) {
            v -= DoubledPenalty;
            passed = false;
            break;
        }
        if (cell[t] & E::EnemyPawn) {
            passed = false;
            break;
        }
        if ((cell[t + West] | cell[t + East]) & E::EnemyPawn) passed = false;
    }

    if (!HasPawnOnFile(cell, file - 1, E::OwnPawn) && !HasPawnOnFile(cell, file + 1, E::OwnPawn))
        v -= IsolatedPenalty;

    const SquareIndex behindWest = s - E::CaptureEast;  // one rank back, one file west
    const SquareIndex behindEast = s - E::CaptureWest;
    const bool westGuard = (cell[behindWest] & E::OwnPawn) != 0;
    const bool eastGuard = (cell[behindEast] & E::OwnPawn) != 0;
    const bool guarded = westGuard || eastGuard;
    if (westGuard && eastGuard)
        v += passed ? PhalanxProtected : PhalanxDefended;
    else if (guarded)
        v += passed ? SingleProtected : SingleDefended;
    else if (passed)
        v += SupportablePassed;

    // Intended asymmetry: White's blocked pawn earns this on rank 6, Black's
    // on rank 2 (not on its mirror rank 3).
    constexpr int BlockedBonusRank = E::IsWhite ? 5 : 6;
    if (!passed && rank == BlockedBonusRank) v += AdvancedBlocked;
    return {v, passed, guarded};
}

namespace {

// A passed pawn's support, bonus and blockers. Without a guard it may still
// have a pawn that can come to its support: one that can step up to a
// guarding square, or one standing beside it.
template <Side S> int PassedPlacement(const ChessBoard& board, SquareIndex s, bool guarded) {
    using E = SideTraits<S>;
    const PieceCode* cell = board.board;
    int v = 0;
    bool protectedPawn = guarded;
    if (!guarded) {
        const SquareIndex behindWest = s - E::CaptureEast, behindEast = s - E::CaptureWest;
        protectedPawn = (cell[behindWest] == Empty && (cell[behindWest - E::Forward] & E::OwnPawn)) ||
                        (cell[behindEast] == Empty && (cell[behindEast - E::Forward] & E::OwnPawn)) ||
                        ((cell[s + West] | cell[s + East]) & E::OwnPawn);
        if (!protectedPawn) v -= UnsupportedPassed;
    }
    // Rooks and queens behind a passed pawn earn nothing here.
    int bonus = PassedBonus[E::RelativeRank(s)];
    if (!protectedPawn) bonus /= 2;
    bonus -= PassedBase;
    for (SquareIndex t = s + E::Forward; cell[t] != OffBoard; t += E::Forward)
        if (cell[t] != Empty) bonus -= PassedBlocker;
    return v + bonus;
}

// The king patterns of a pawn on its sixth rank: the exact mirror, White's
// rank 6 and Black's rank 3.
template <Side S> int SixthRankPlacement(const ChessBoard& board, SquareIndex s) {
    using E = SideTraits<S>;
    const int enemyKing = E::EnemyKingSquare(board);
    const bool haveHeavy = E::Count(board, Rook) + E::Count(board, Queen) > 0;
    if (enemyKing == s + 2 * E::Forward + East) {
        // Intended: the king ahead on the east earns KingAheadEast, the
        // same king on the west nothing beyond the pattern (east is
        // toward the h-file for both colours).
        return KingAheadEast + SixthRankPattern<S>(board, s, East, haveHeavy);
    }
    if (enemyKing == s + 2 * E::Forward + West) return SixthRankPattern<S>(board, s, West, haveHeavy);
    if (enemyKing == s + 2 * E::Forward + 2 * East || enemyKing == s + 2 * E::Forward + 2 * West)
        return KingTwoFilesOver;
    return 0;
}

// The squares from which S's pawn has a square of the set diagonally ahead
// toward the a-file, and toward the h-file (a1..h8 numbers: +8 is a rank
// up, +1 a file toward h; a pawn on the rim has no square on that side).
constexpr SquareSet FileA = 0x0101010101010101u, FileH = 0x8080808080808080u;
template <Side S> constexpr SquareSet BehindWest(SquareSet set) {
    return S == Side::White ? (set & ~FileH) >> 7 : (set & ~FileH) << 9;
}
template <Side S> constexpr SquareSet BehindEast(SquareSet set) {
    return S == Side::White ? (set & ~FileA) >> 9 : (set & ~FileA) << 7;
}

}  // namespace

template <Side S> int PawnPlacement(const ChessBoard& board, SquareIndex s, PawnShape shape) {
    using E = SideTraits<S>;
    const PieceCode* cell = board.board;
    int v = 0;
    if (shape.passed) v += PassedPlacement<S>(board, s, shape.guarded);
    if ((cell[s + E::CaptureWest] | cell[s + E::CaptureEast]) & E::OwnBishop) v += BishopAhead;
    if ((cell[s + E::CaptureWest] & E::EnemyNonPawn) && (cell[s + E::CaptureEast] & E::EnemyNonPawn))
        v += PawnFork;
    if (E::RelativeRank(s) == SixthRank) v += SixthRankPlacement<S>(board, s);
    return v;
}

template <Side S> int PawnPlacements(const ChessBoard& board, SquareSet passed, SquareSet guarded) {
    using E = SideTraits<S>;
    const SquareSet pawns = board.pieceSquares[E::IndexBase + Pawn];
    const SquareSet bishops = board.pieceSquares[E::IndexBase + Bishop];
    const SquareSet enemyPieces = board.sideSquares[E::SideIndex ^ 1] & ~board.pieceSquares[E::EnemyIndexBase + Pawn];
    const SquareSet bishopAhead = pawns & (BehindWest<S>(bishops) | BehindEast<S>(bishops));
    const SquareSet forks = pawns & BehindWest<S>(enemyPieces) & BehindEast<S>(enemyPieces);
    int v = BishopAhead * SquareCount(bishopAhead) + PawnFork * SquareCount(forks);
    for (SquareSet left = pawns & passed; left; left &= left - 1)
        v += PassedPlacement<S>(board, FirstSquare(left), (guarded & left & (~left + 1)) != 0);
    constexpr SquareSet SixthRankSquares = SquareSet(0xFF) << (8 * (S == Side::White ? SixthRank : 7 - SixthRank));
    for (SquareSet left = pawns & SixthRankSquares; left; left &= left - 1)
        v += SixthRankPlacement<S>(board, FirstSquare(left));
    return v;
}

template <Side S> Score PawnTerm(const ChessBoard& board, SquareIndex s) {
    const PawnShape shape = PawnShapeOf<S>(board, s);
    return WrapScore(shape.value + PawnPlacement<S>(board, s, shape));
}

template PawnShape PawnShapeOf<Side::White>(const ChessBoard&, SquareIndex);
template PawnShape PawnShapeOf<Side::Black>(const ChessBoard&, SquareIndex);
template int PawnPlacement<Side::White>(const ChessBoard&, SquareIndex, PawnShape);
template int PawnPlacement<Side::Black>(const ChessBoard&, SquareIndex, PawnShape);
template int PawnPlacements<Side::White>(const ChessBoard&, SquareSet, SquareSet);
template int PawnPlacements<Side::Black>(const ChessBoard&, SquareSet, SquareSet);
template Score PawnTerm<Side::White>(const ChessBoard&, SquareIndex);
template Score PawnTerm<Side::Black>(const ChessBoard&, SquareIndex);
