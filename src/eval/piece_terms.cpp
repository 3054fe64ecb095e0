#include "eval/piece_terms.h"

#include <array>

#include "eval/eval_side.h"
#include "eval/eval_tables.h"

namespace {

constexpr int KnightJumps[8] = {25, 23, 14, 10, -10, -14, -23, -25};

constexpr int KnightNearKing = 8;
constexpr int RoyalFork = 413;  // king and queen, or two queens
constexpr int HeavyFork = 133;  // any other two of rook, queen and king
constexpr int KnightZone = 5;

constexpr int BishopShutIn = 20;
constexpr int BishopZone = 6;
constexpr int BishopPinRook = 3, BishopPinQueen = 8, BishopPinKing = 12;
constexpr int BishopNearKing = 5;
constexpr int BlockedBishop = 20, BlockedBishopMore = 7;

constexpr int RookZone = 7;
constexpr int RookSeventh = 12, RookEighth = 13;
constexpr int RookOpenFile = 6;
constexpr int RookBacked = 4, RookBesideRook = 2;
constexpr int RookShutIn = 15, RookHemmed = 5;
constexpr int RookNearKing = 10;
constexpr int RookPinQueen = 9, RookPinKing = 13;

constexpr int QueenNextToKing = 18, QueenNearKing = 13;
constexpr int QueenZone = 9;

// A line's first occupied cell is pressure on the enemy king.
template <Side S> bool ZoneHitAt(const ChessBoard& board, SquareIndex x, SquareIndex enemyKing) {
    return board.board[x] != OffBoard && KingZoneHit<S>(board, x, enemyKing);
}

// A bishop that has not left its back rank, held in by its own centre pawn
// and by what stands in front of the other centre pawn.
template <Side S> int BlockedDevelopment(const ChessBoard& board, SquareIndex s) {
    using E = SideTraits<S>;
    const PieceCode* cell = board.board;
    const SquareIndex e2 = E::Relative(MakeSquare(4, 1)), e3 = E::Relative(MakeSquare(4, 2));
    const SquareIndex d2 = E::Relative(MakeSquare(3, 1)), d3 = E::Relative(MakeSquare(3, 2));
    int v = 0;
    if (s == E::Relative(SqF1) && cell[e3] != Empty && (cell[e2] & E::OwnPawn)) {
        v -= BlockedBishop;
        if (cell[d3] != Empty) v -= BlockedBishopMore;
    } else if (s == E::Relative(SqC1) && cell[d3] != Empty && (cell[d2] & E::OwnPawn)) {
        v -= BlockedBishop;
        if (cell[e3] != Empty) v -= BlockedBishopMore;
    }
    return v;
}

}  // namespace

// By enemyKing - t + 128: whether the enemy king stands beside t or on one
// of the three squares ahead of it, as seen from S.
template <Side S> constexpr std::array<bool, 256> BuildZoneOffsets() {
    using E = SideTraits<S>;
    std::array<bool, 256> zone{};
    for (int d : {West, East, E::CaptureWest, E::Forward, E::CaptureEast}) zone[d + 128] = true;
    return zone;
}
template <Side S> inline constexpr std::array<bool, 256> ZoneOffsets = BuildZoneOffsets<S>();

template <Side S> bool KingZoneHit(const ChessBoard& board, SquareIndex t, SquareIndex enemyKing) {
    using E = SideTraits<S>;
    if (!ZoneOffsets<S>[enemyKing - t + 128]) return false;
    const PieceCode* cell = board.board;
    const bool defended = (cell[t] & E::EnemyMask) && ((cell[t + E::CaptureWest] | cell[t + E::CaptureEast]) & E::EnemyPawn);
    return !defended;
}

template <Side S> Score KnightTerm(const ChessBoard& board, SquareIndex s, SquareIndex enemyKing) {
    using E = SideTraits<S>;
    const PieceCode* cell = board.board;
    int v = KnightTable<S>[s];
    // A zone square touches the enemy king and is a jump away from s, so
    // only a knight within three king steps can reach one.
    const bool near = KingDistance(s, enemyKing) < 4;
    if (near) v += KnightNearKing;

    int targets = 0, queens = 0;
    bool king = false;
    for (int jump : KnightJumps) {
        const SquareIndex t = s + jump;
        const PieceCode c = cell[t];
        if (c & (E::EnemyHeavy | E::EnemyKing)) {
            ++targets;
            if (c & E::EnemyKing) king = true;
            if (c & E::EnemyQueen) ++queens;
        }
        if (near && ZoneHitAt<S>(board, t, enemyKing)) v += KnightZone;
    }
    if (targets >= 2) v += (king ? queens >= 1 : queens >= 2) ? RoyalFork : HeavyFork;
    return WrapScore(v);
}

template <Side S> Score BishopTerm(const ChessBoard& board, SquareIndex s, SquareIndex enemyKing) {
    using E = SideTraits<S>;
    const PieceCode* cell = board.board;
    int v = BishopTable<S>[s];

    if ((cell[s + NorthEast] & E::BlockedMask) && (cell[s + NorthWest] & E::BlockedMask) &&
        (cell[s + SouthEast] & E::BlockedMask) && (cell[s + SouthWest] & E::BlockedMask)) {
        v -= BishopShutIn;
    } else {
        // The two diagonals towards the enemy come first.
        const int diagonals[4] = {E::CaptureEast, E::CaptureWest, -E::CaptureWest, -E::CaptureEast};
        for (int i = 0; i < 4; ++i) {
            const int dir = diagonals[i];
            SquareIndex x = s + dir;
            for (; cell[x] == Empty; x += dir)
                if (!((cell[x + E::CaptureWest] | cell[x + E::CaptureEast]) & E::EnemyPawn)) ++v;
            if (i < 2 && ZoneHitAt<S>(board, x, enemyKing)) v += BishopZone;
            if (cell[x] & (E::EnemyKnight | E::EnemyHeavy)) {
                const PieceCode behind = cell[FirstOccupied(board, x, dir)];
                if (behind & E::EnemyRook) v += BishopPinRook;
                else if (behind & E::EnemyQueen) v += BishopPinQueen;
                else if (behind & E::EnemyKing) v += BishopPinKing;
            }
        }
    }

    if (KingDistance(s, enemyKing) < 4) v += BishopNearKing;
    v += BlockedDevelopment<S>(board, s);
    return WrapScore(v);
}

template <Side S> Score RookTerm(const ChessBoard& board, SquareIndex s, SquareIndex enemyKing) {
    using E = SideTraits<S>;
    const PieceCode* cell = board.board;
    int v = 0;

    // The first occupied cell on each of the four lines, used by the zone,
    // file and pin terms alike.
    const SquareIndex eastStop = FirstOccupied(board, s, East);
    const SquareIndex westStop = FirstOccupied(board, s, West);
    const SquareIndex aheadStop = FirstOccupied(board, s, E::Forward);
    const SquareIndex behindStop = FirstOccupied(board, s, -E::Forward);
    if (ZoneHitAt<S>(board, eastStop, enemyKing)) v += RookZone;
    if (ZoneHitAt<S>(board, westStop, enemyKing)) v += RookZone;

    const int rank = E::RelativeRank(s);
    if (rank == 6) {
        v += RookSeventh;
    } else if (rank == 7) {
        v += RookEighth;
    } else {
        // The file walk stops on the first piece or on the seventh rank. No
        // stopping square earns more than this, so the colours stay mirrors.
        // The first piece ahead is already known: beyond the seventh rank
        // (the border counts as beyond) the walk ends on the seventh.
        const int aheadRank = E::RelativeRank(aheadStop);
        v += (aheadRank < 6 ? aheadRank : 6) / 2;
        if (aheadRank < 6 && !(cell[aheadStop] & E::OwnPawn)) v += RookOpenFile;
        if (ZoneHitAt<S>(board, aheadStop, enemyKing)) v += RookZone;

        if (cell[behindStop] & E::OwnHeavy) v += RookBacked;
        if (cell[westStop] & E::OwnRook) v += RookBesideRook;
    }

    if ((cell[s + West] & E::BlockedMask) && (cell[s + East] & E::BlockedMask))
        v -= (cell[s + North] & E::BlockedMask) && (cell[s + South] & E::BlockedMask) ? RookShutIn : RookHemmed;

    if (KingDistance(s, enemyKing) < 3) v += RookNearKing;

    const struct {
        int dir;
        SquareIndex x;
    } lines[4] = {{E::Forward, aheadStop}, {East, eastStop}, {West, westStop}, {-E::Forward, behindStop}};
    for (const auto& [dir, x] : lines) {
        if (cell[x] & E::EnemyMinor) {
            const PieceCode behind = cell[FirstOccupied(board, x, dir)];
            if (behind & E::EnemyQueen) v += RookPinQueen;
            else if (behind & E::EnemyKing) v += RookPinKing;
        }
    }
    return WrapScore(v);
}

template <Side S> Score QueenTerm(const ChessBoard& board, SquareIndex s, SquareIndex enemyKing) {
    using E = SideTraits<S>;
    int v = QueenTable<S>[s];
    const int distance = KingDistance(s, enemyKing);
    if (distance == 1) v += QueenNextToKing;
    else if (distance == 2) v += QueenNearKing;
    for (int dir : {E::Forward, E::CaptureEast, E::CaptureWest, East, West})
        if (ZoneHitAt<S>(board, FirstOccupied(board, s, dir), enemyKing)) v += QueenZone;
    return WrapScore(v);
}

#define TOLVANE_PIECE_TERMS(S)                                                   \
    template bool KingZoneHit<S>(const ChessBoard&, SquareIndex, SquareIndex);   \
    template Score KnightTerm<S>(const ChessBoard&, SquareIndex, SquareIndex);   \
    template Score BishopTerm<S>(const ChessBoard&, SquareIndex, SquareIndex);   \
    template Score RookTerm<S>(const ChessBoard&, SquareIndex, SquareIndex);     \
    template Score QueenTerm<S>(const ChessBoard&, SquareIndex, SquareIndex);
TOLVANE_PIECE_TERMS(Side::White)
TOLVANE_PIECE_TERMS(Side::Black)
#undef TOLVANE_PIECE_TERMS
