// The terms of one knight, bishop, rook or queen for the positional
// evaluation, from its owner's point of view: square tables, closeness to the
// enemy king, pressure on the squares around it, forks, bishop mobility, rook
// files and ranks, pins and skewers.
#pragma once

#include "core/board.h"

// A square t counts as pressure on the enemy king when the king stands beside
// it or on one of the three squares beyond it (seen from S), unless t holds an
// enemy piece that an enemy pawn defends.
template <Side S> bool KingZoneHit(const ChessBoard& board, SquareIndex t, SquareIndex enemyKing);

template <Side S> Score KnightTerm(const ChessBoard& board, SquareIndex s, SquareIndex enemyKing);
template <Side S> Score BishopTerm(const ChessBoard& board, SquareIndex s, SquareIndex enemyKing);
template <Side S> Score RookTerm(const ChessBoard& board, SquareIndex s, SquareIndex enemyKing);
template <Side S> Score QueenTerm(const ChessBoard& board, SquareIndex s, SquareIndex enemyKing);

inline Score WhiteKnightTerm(const ChessBoard& b, SquareIndex s, SquareIndex k) { return KnightTerm<Side::White>(b, s, k); }
inline Score BlackKnightTerm(const ChessBoard& b, SquareIndex s, SquareIndex k) { return KnightTerm<Side::Black>(b, s, k); }
inline Score WhiteBishopTerm(const ChessBoard& b, SquareIndex s, SquareIndex k) { return BishopTerm<Side::White>(b, s, k); }
inline Score BlackBishopTerm(const ChessBoard& b, SquareIndex s, SquareIndex k) { return BishopTerm<Side::Black>(b, s, k); }
inline Score WhiteRookTerm(const ChessBoard& b, SquareIndex s, SquareIndex k) { return RookTerm<Side::White>(b, s, k); }
inline Score BlackRookTerm(const ChessBoard& b, SquareIndex s, SquareIndex k) { return RookTerm<Side::Black>(b, s, k); }
inline Score WhiteQueenTerm(const ChessBoard& b, SquareIndex s, SquareIndex k) { return QueenTerm<Side::White>(b, s, k); }
inline Score BlackQueenTerm(const ChessBoard& b, SquareIndex s, SquareIndex k) { return QueenTerm<Side::Black>(b, s, k); }
