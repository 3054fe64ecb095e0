// Mirrored constants and small board helpers shared by the positional terms.
// Every term is written once for the side S that owns the piece; "ahead" is
// S's forward direction and ranks are counted from S's own back rank.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "core/board.h"
#include "core/board_traits.h"

template <Side S> struct EvalSide {
    using Own = SideTraits<S>;
    using Enemy = SideTraits<Opponent(S)>;
    using OwnBits = PieceBits<S>;
    using EnemyBits = PieceBits<Opponent(S)>;

    static constexpr bool IsWhite = S == Side::White;
    static constexpr int Ahead = Own::Forward;
    static constexpr int AheadWest = Own::Forward + West;
    static constexpr int AheadEast = Own::Forward + East;

    static constexpr PieceCode OwnPieces = Own::OwnMask;
    static constexpr PieceCode EnemyPieces = Own::EnemyMask;
    static constexpr PieceCode OwnOrBorder = Own::BlockedMask;

    static constexpr PieceCode OwnPawn = OwnBits::Pawn, OwnKnight = OwnBits::Knight,
                               OwnBishop = OwnBits::Bishop, OwnRook = OwnBits::Rook,
                               OwnQueen = OwnBits::Queen;
    static constexpr PieceCode OwnHeavy = OwnRook | OwnQueen;

    static constexpr PieceCode EnemyPawn = EnemyBits::Pawn, EnemyKnight = EnemyBits::Knight,
                               EnemyBishop = EnemyBits::Bishop, EnemyRook = EnemyBits::Rook,
                               EnemyQueen = EnemyBits::Queen, EnemyKing = EnemyBits::King;
    static constexpr PieceCode EnemyHeavy = EnemyRook | EnemyQueen;
    static constexpr PieceCode EnemyMinor = EnemyKnight | EnemyBishop;
    static constexpr PieceCode EnemyNonPawn = EnemyPieces & ~EnemyPawn;

    static constexpr std::uint16_t KingMoved = BoardTraits<S>::KingMoved;
    static constexpr std::uint16_t KingRookMoved = BoardTraits<S>::KingRookMoved;
    static constexpr std::uint16_t QueenRookMoved = BoardTraits<S>::QueenRookMoved;
    static constexpr std::uint16_t InCheck = BoardTraits<S>::InCheck;

    static constexpr int Count(const ChessBoard& board, PieceKind kind) {
        return board.inventory[Own::IndexBase + kind];
    }
    static constexpr int EnemyCount(const ChessBoard& board, PieceKind kind) {
        return board.inventory[Enemy::IndexBase + kind];
    }
    static constexpr int OwnKingSquare(const ChessBoard& board) {
        return board.*BoardTraits<S>::KingOffset;
    }
    static constexpr int EnemyKingSquare(const ChessBoard& board) {
        return board.*BoardTraits<Opponent(S)>::KingOffset;
    }
    static constexpr bool ToMove(const ChessBoard& board) { return board.whiteToMove == IsWhite; }

    // Rank 0 is S's own back rank.
    static constexpr int RelativeRank(SquareIndex sq) { return IsWhite ? RankOf(sq) : 7 - RankOf(sq); }
    // The square seen from S: White's squares as they are, Black's with the
    // ranks mirrored, so a1 stands for a8 and c3 for c6.
    static constexpr SquareIndex Relative(SquareIndex whiteSquare) {
        return IsWhite ? whiteSquare : MakeSquare(FileOf(whiteSquare), 7 - RankOf(whiteSquare));
    }
};

// King steps from a to b.
inline int KingDistance(SquareIndex a, SquareIndex b) {
    const int files = std::abs(a % BoardWidth - b % BoardWidth);
    const int ranks = std::abs(a / BoardWidth - b / BoardWidth);
    return files > ranks ? files : ranks;
}

// First cell from s in direction dir that is not empty (a piece or the border).
inline SquareIndex FirstOccupied(const ChessBoard& board, SquareIndex s, int dir) {
    SquareIndex t = s + dir;
    while (board.board[t] == Empty) t += dir;
    return t;
}
