// Does the side to move have a legal move at all? The evaluators ask before
// anything else, so that mate and stalemate at a leaf score as such. Pieces
// are tried one at a time and the test stops at the first move that does not
// leave the own king attacked; no list is built. The board is changed during
// a test and restored exactly.
#pragma once

#include "core/board.h"

template <Side S> bool HasLegalMove(ChessBoard& board);
inline bool WhiteHasLegalMove(ChessBoard& board) { return HasLegalMove<Side::White>(board); }
inline bool BlackHasLegalMove(ChessBoard& board) { return HasLegalMove<Side::Black>(board); }

// The piece of S on s has a legal move. rankStart is the first square of the
// pawn's rank.
template <Side S> bool PawnCanMove(ChessBoard& board, SquareIndex s, SquareIndex rankStart);
template <Side S> bool KnightCanMove(ChessBoard& board, SquareIndex s);
template <Side S> bool BishopCanMove(ChessBoard& board, SquareIndex s);
template <Side S> bool RookCanMove(ChessBoard& board, SquareIndex s);
template <Side S> bool QueenCanMove(ChessBoard& board, SquareIndex s);
template <Side S> bool KingCanMove(ChessBoard& board, SquareIndex s);
