// Legality and check marks without making the move. Once per position the
// lines through both kings are examined: the pieces that check the mover's
// king, the own pieces pinned against it, and the own pieces whose departure
// uncovers a line of an own slider to the enemy king. An ordinary move is then
// judged by a few table lookups; only a king move needs an attack test, on
// its destination with the king lifted off its square. Castling, en passant
// and promotions change more than two cells and are judged by the callers
// with a trial make.
#pragma once

#include <array>
#include <cstdint>

#include "core/attack.h"
#include "core/board.h"
#include "core/board_traits.h"
#include "core/rays.h"

namespace legality_detail {

constexpr std::array<std::int8_t, 64 * 64> BuildLineTable() {
    std::array<std::int8_t, 64 * 64> t{};
    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b < 64; ++b) {
            const int df = b % 8 - a % 8, dr = b / 8 - a / 8;
            const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
            const bool aligned = (df == 0) != (dr == 0) || (df != 0 && (df == dr || df == -dr));
            t[a * 64 + b] = std::int8_t(aligned ? sf + BoardWidth * sr : 0);
        }
    }
    return t;
}

inline constexpr std::array<std::int8_t, 64 * 64> LineTable = BuildLineTable();


}  // namespace legality_detail

// The queen direction that leads from playing square a to playing square b,
// or 0 when the two share no rank, file or diagonal (or are the same square).
constexpr int LineDirection(int a, int b) {
    return legality_detail::LineTable[SquareNumber(a) * 64 + SquareNumber(b)];
}

template <Side S>
class KingLines {
    using T = SideTraits<S>;

public:
    // Without check marks the lines through the enemy king are not needed.
    explicit KingLines(const ChessBoard& board, bool withCheckMarks = true)
        : scanned(&board), cells(board.board), king(board.*SideTraits<S>::KingOffset),
          enemyKing(board.*SideTraits<Opponent(S)>::KingOffset) {
        FindCheckersAndPins(board);
        if (withCheckMarks) FindDiscoverers(board);
    }

    bool InCheck() const { return checkers > 0; }

    // A move of a piece other than the king from s to d (a promotion counts
    // as its pawn's step or capture onto d).
    bool PieceMoveLegal(int s, int d) const {
        if (checkers != 0) {
            if (checkers > 1) return false;
            if (!IsEvasion(d)) return false;
        }
        const int pin = PinDirection(s);
        return pin == 0 || LineDirection(king, d) == pin;
    }

    // A king step onto d. The board is changed during the test and restored:
    // the king leaves its square, so that a slider's line through it counts.
    bool KingMoveLegal(ChessBoard& board, int d) const {
        board.board[king] = Empty;
        const bool attacked = board.IsAttackedBy<Opponent(S)>(d);
        board.board[king] = T::KingCode;
        return !attacked;
    }

    // Whether the legal ordinary move of the piece `mover` from s to d checks
    // the enemy king.
    bool GivesCheck(PieceCode mover, int s, int d) const {
        return Uncovers(s, d) || DirectCheck(mover, s, d);
    }

private:
    // Pieces of S that stand alone between the enemy king and an own slider.
    bool Uncovers(int s, int d) const {
        for (int i = 0; i < discovererCount; ++i)
            if (discovererSquare[i] == s) return LineDirection(enemyKing, d) != discovererDirection[i];
        return false;
    }

    bool DirectCheck(PieceCode mover, int s, int d) const {
        const int toKing = enemyKing - d;
        if (mover & T::OwnPawn) return toKing == T::CaptureEast || toKing == T::CaptureWest;
        if (mover & T::OwnKnight)
            return toKing == 25 || toKing == 23 || toKing == 14 || toKing == 10 || toKing == -10 ||
                   toKing == -14 || toKing == -23 || toKing == -25;
        if (mover & T::OwnKing) return false;
        const int dir = LineDirection(d, enemyKing);
        if (dir == 0) return false;
        if (!(mover & (IsDiagonal(dir) ? (T::OwnBishop | T::OwnQueen) : (T::OwnRook | T::OwnQueen)))) return false;
        // The square the piece leaves is empty once it stands on d.
        int t = d + dir;
        while (t != enemyKing && (cells[t] == Empty || t == s)) t += dir;
        return t == enemyKing;
    }

    bool IsEvasion(int d) const { return (evasionSquares & SquareBit(d)) != 0; }

    int PinDirection(int s) const {
        for (int i = 0; i < pinnedCount; ++i)
            if (pinnedSquare[i] == s) return pinDirection[i];
        return 0;
    }

    static constexpr bool IsDiagonal(int dir) {
        return dir == NorthEast || dir == NorthWest || dir == SouthEast || dir == SouthWest;
    }

    void AddEvasion(int sq) { evasionSquares |= SquareBit(sq); }

    // Calls scan(dir, sliderBits) once for every line from `from` that holds
    // a slider of the given pieces moving along it: the only lines on which
    // a check, a pin or an uncovered check can arise.
    template <class Scan>
    static void ForEachSliderLine(const ChessBoard& board, int from, int indexBase, PieceCode bishopBit,
                                  PieceCode rookBit, PieceCode queenBit, Scan scan) {
        using attack_detail::Reaches;
        const int index = SquareNumber(from);
        const SquareSet queens = board.pieceSquares[indexBase + Queen];
        const SquareSet diagonal = (board.pieceSquares[indexBase + Bishop] | queens) & Reaches.diagonal[index];
        const SquareSet straight = (board.pieceSquares[indexBase + Rook] | queens) & Reaches.straight[index];
        std::uint32_t done = 0;  // bit dir + 13 for each line already scanned
        for (SquareSet left = diagonal | straight; left; left &= left - 1) {
            const int dir = LineDirection(from, FirstSquare(left));
            if ((done >> (dir + 13)) & 1) continue;
            done |= std::uint32_t(1) << (dir + 13);
            scan(dir, IsDiagonal(dir) ? (bishopBit | queenBit) : (rookBit | queenBit));
        }
    }

    void FindCheckersAndPins(const ChessBoard& board) {
        using E = SideTraits<Opponent(S)>;
        const SquareSet knights =
            board.pieceSquares[E::IndexBase + Knight] & attack_detail::Reaches.knight[SquareNumber(king)];
        if (knights) {
            checkers += SquareCount(knights);
            evasionSquares |= knights;
        }
        // An enemy pawn checks from the squares our own pawn would capture on.
        for (int side : {T::CaptureEast, T::CaptureWest}) {
            if (cells[king + side] & T::EnemyPawn) {
                ++checkers;
                AddEvasion(king + side);
            }
        }
        ForEachSliderLine(board, king, E::IndexBase, T::EnemyBishop, T::EnemyRook, T::EnemyQueen,
                          [this](int dir, PieceCode slider) {
                              const int t = NextOccupied(king, dir);
                              if (cells[t] & slider) {
                                  ++checkers;
                                  for (int u = king + dir; u != t; u += dir) AddEvasion(u);
                                  AddEvasion(t);
                              } else if (ShieldsFrom(t, dir, slider)) {
                                  pinnedSquare[pinnedCount] = t;
                                  pinDirection[pinnedCount++] = std::int8_t(dir);
                              }
                          });
    }

    void FindDiscoverers(const ChessBoard& board) {
        ForEachSliderLine(board, enemyKing, T::IndexBase, T::OwnBishop, T::OwnRook, T::OwnQueen,
                          [this](int dir, PieceCode slider) {
                              const int t = NextOccupied(enemyKing, dir);
                              if (ShieldsFrom(t, dir, slider)) {
                                  discovererSquare[discovererCount] = t;
                                  discovererDirection[discovererCount++] = std::int8_t(dir);
                              }
                          });
    }

    int NextOccupied(int from, int dir) const { return FirstOccupiedCell(*scanned, from, dir); }

    // The own piece on t is the only one between a king and a slider beyond
    // it along dir.
    bool ShieldsFrom(int t, int dir, PieceCode slider) const {
        return (cells[t] & T::OwnMask) && (cells[NextOccupied(t, dir)] & slider);
    }

    const ChessBoard* scanned;
    const PieceCode* cells;
    int king;
    int enemyKing;
    int checkers = 0;
    SquareSet evasionSquares = 0;  // the checker and the squares between it and the king
    int pinnedCount = 0;
    int discovererCount = 0;
    int pinnedSquare[8];
    std::int8_t pinDirection[8];  // from the king toward the pinned piece
    int discovererSquare[8];
    std::int8_t discovererDirection[8];  // from the enemy king toward the piece
};
