// The one vocabulary of colours. Every White/Black pair of operations is one
// template on the side S, and SideTraits<S> holds what differs between the
// two: piece codes and bits, directions, ranks and home squares, the board's
// flag bits and fields of S, the sign of S's scores and the codes the game
// driver uses. Each constant is written once, for both colours.
#pragma once

#include <cstdint>

#include "core/board.h"
#include "core/game_result.h"

template <Side S> struct SideTraits {
    static constexpr bool IsWhite = S == Side::White;
    // White maximises and Black minimises White's score: every comparison,
    // bound and constant of one colour's search is the other's times Sign.
    static constexpr int Sign = IsWhite ? 1 : -1;

    // ---- pieces ----
    static constexpr PieceCode OwnMask = IsWhite ? WhiteMask : BlackMask;
    static constexpr PieceCode EnemyMask = IsWhite ? BlackMask : WhiteMask;
    static constexpr PieceCode BlockedMask = OwnMask | OffBoard;  // own piece or border
    static constexpr int IndexBase = IsWhite ? WhiteIndexBase : BlackIndexBase;
    static constexpr int EnemyIndexBase = IsWhite ? BlackIndexBase : WhiteIndexBase;

    // Whole piece codes, for placing pieces.
    static constexpr PieceCode PawnCode = IsWhite ? WPawn : BPawn, KnightCode = IsWhite ? WKnight : BKnight,
                               BishopCode = IsWhite ? WBishop : BBishop, RookCode = IsWhite ? WRook : BRook,
                               QueenCode = IsWhite ? WQueen : BQueen, KingCode = IsWhite ? WKing : BKing;
    // One-bit masks (the low half of the codes), for testing cells.
    static constexpr PieceCode OwnPawn = PawnCode & 0xFFFF, OwnKnight = KnightCode & 0xFFFF,
                               OwnBishop = BishopCode & 0xFFFF, OwnRook = RookCode & 0xFFFF,
                               OwnQueen = QueenCode & 0xFFFF, OwnKing = KingCode & 0xFFFF;
    static constexpr PieceCode OwnHeavy = OwnRook | OwnQueen;
    static constexpr PieceCode EnemyPawn = (IsWhite ? BPawn : WPawn) & 0xFFFF,
                               EnemyKnight = (IsWhite ? BKnight : WKnight) & 0xFFFF,
                               EnemyBishop = (IsWhite ? BBishop : WBishop) & 0xFFFF,
                               EnemyRook = (IsWhite ? BRook : WRook) & 0xFFFF,
                               EnemyQueen = (IsWhite ? BQueen : WQueen) & 0xFFFF,
                               EnemyKing = (IsWhite ? BKing : WKing) & 0xFFFF;
    static constexpr PieceCode EnemyHeavy = EnemyRook | EnemyQueen;
    static constexpr PieceCode EnemyMinor = EnemyKnight | EnemyBishop;
    static constexpr PieceCode EnemyNonPawn = EnemyMask & ~EnemyPawn;

    // ---- directions, ranks and squares ----
    static constexpr int Forward = IsWhite ? North : South;
    static constexpr int CaptureEast = Forward + East;  // also the square ahead to the east
    static constexpr int CaptureWest = Forward + West;
    static constexpr int StartRank = IsWhite ? 1 : 6;  // 0-based
    static constexpr int EnPassantRank = IsWhite ? 4 : 3;
    static constexpr int PromotionRank = IsWhite ? 6 : 1;  // the rank a promoting pawn leaves
    static constexpr int KingHome = IsWhite ? SqE1 : SqE8;
    static constexpr int KingsideRook = IsWhite ? SqH1 : SqH8;
    static constexpr int QueensideRook = IsWhite ? SqA1 : SqA8;

    // Rank 0 is S's own back rank.
    static constexpr int RelativeRank(SquareIndex sq) { return IsWhite ? RankOf(sq) : 7 - RankOf(sq); }
    // The square seen from S: White's squares as they are, Black's with the
    // ranks mirrored, so a1 stands for a8 and c3 for c6.
    static constexpr SquareIndex Relative(SquareIndex whiteSquare) {
        return IsWhite ? whiteSquare : MakeSquare(FileOf(whiteSquare), 7 - RankOf(whiteSquare));
    }

    // ---- the board's flags and fields of S ----
    static constexpr std::uint16_t KingMoved = IsWhite ? WKMoved : BKMoved;
    static constexpr std::uint16_t KingRookMoved = IsWhite ? WKRMoved : BKRMoved;
    static constexpr std::uint16_t QueenRookMoved = IsWhite ? WQRMoved : BQRMoved;
    static constexpr std::uint16_t InCheck = IsWhite ? WInCheck : BInCheck;
    static constexpr std::uint16_t EnemyInCheck = IsWhite ? BInCheck : WInCheck;
    static constexpr std::uint16_t ChessBoard::*KingOffset = IsWhite ? &ChessBoard::wkOffset : &ChessBoard::bkOffset;
    static constexpr std::uint16_t ChessBoard::*EnemyKingOffset =
        IsWhite ? &ChessBoard::bkOffset : &ChessBoard::wkOffset;
    static constexpr std::int16_t ChessBoard::*Material = IsWhite ? &ChessBoard::wmaterial : &ChessBoard::bmaterial;
    static constexpr std::int16_t ChessBoard::*EnemyMaterial =
        IsWhite ? &ChessBoard::bmaterial : &ChessBoard::wmaterial;
    // Added to the repetition byte of the position a move of S reaches: the
    // high nibble counts positions with Black to move.
    static constexpr std::uint8_t RepetitionStep = IsWhite ? 16 : 1;
    static constexpr int SideIndex = IsWhite ? 0 : 1;  // into the board's sideSquares

    static constexpr int Count(const ChessBoard& board, PieceKind kind) { return board.inventory[IndexBase + kind]; }
    static constexpr int EnemyCount(const ChessBoard& board, PieceKind kind) {
        return board.inventory[EnemyIndexBase + kind];
    }
    static constexpr int OwnKingSquare(const ChessBoard& board) { return board.*KingOffset; }
    static constexpr int EnemyKingSquare(const ChessBoard& board) { return board.*EnemyKingOffset; }
    static constexpr bool ToMove(const ChessBoard& board) { return board.whiteToMove == IsWhite; }

    // ---- scores, White's point of view ----
    static constexpr Score Worst = Score(-Sign * Infinity);  // also what a stopped search answers
    // a is better than b for S.
    static constexpr bool Better(int a, int b) { return Sign * a > Sign * b; }
    // S is checkmated at ply.
    static constexpr Score Mated(int ply) { return WrapScore(-Sign * MateScoreAt(ply)); }
    // S is being mated.
    static constexpr bool LosingMate(int score) { return Sign * score <= -MateThreshold; }

    // ---- the game driver's codes ----
    static constexpr SideCode Code = IsWhite ? WhiteSide : BlackSide;
    static constexpr GameResult OpponentWins = IsWhite ? BlackWins : WhiteWins;
};

// The one place where a colour known only at run time picks the template of
// its side: calls f.template operator()<S>() for S the given side, as in
// WithSide(board.whiteToMove, [&]<Side S>() { return board.GenMoves<S>(list, nullptr); }).
template <class F> constexpr decltype(auto) WithSide(bool white, F&& f) {
    return white ? f.template operator()<Side::White>() : f.template operator()<Side::Black>();
}
template <class F> constexpr decltype(auto) WithSide(Side side, F&& f) {
    return WithSide(side == Side::White, static_cast<F&&>(f));
}

// A score from White's point of view as the side to move sees it.
constexpr int MoverScore(bool whiteToMove, Score whiteScore) {
    return WithSide(whiteToMove, [&]<Side S>() { return SideTraits<S>::Sign * int(whiteScore); });
}
