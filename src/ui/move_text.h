// Reading a move written as text: castling and en-passant words, a piece and
// a target square ("N-f3", "e4", "e2-e4"), or an attacker and a victim ("NxB",
// "e4xd5"). Case is ignored throughout. Only a text naming exactly one legal
// move of the side to move is taken.
#pragma once

#include <string_view>

#include "core/board.h"

// True with the squares of the one legal move the word names. For castling
// the king's squares are given without any test.
bool ParseMoveText(std::string_view word, ChessBoard& board, int& source, int& dest);

// True when the word has the shape of a move text that names a square: a
// square ("e4"), a piece letter or a square, '-' and a square ("N-f3"), or
// two piece letters or squares around an 'x', one of them a square
// ("Nxe5"). Such a word is a move, legal or not; any other word is not.
bool NamesMoveSquares(std::string_view word);

// The legal moves of the side to move by a named piece (letter, or a square
// naming a pawn there) to a target square.
void MatchPieceMove(ChessBoard& board, std::string_view piece, std::string_view target,
                    MoveList& matches);
// The legal captures of a named opponent's piece (letter, or a square naming
// a pawn there) by a named piece of the side to move.
void MatchCapture(ChessBoard& board, std::string_view attacker, std::string_view victim,
                  MoveList& matches);
// The squares of the first legal en-passant capture.
bool FindEnPassant(ChessBoard& board, int& source, int& dest);

// Like strcmp after turning 'a'..'z' into capitals.
int TextCompareNoCase(std::string_view a, std::string_view b);
