// Setting up a board from a FEN record: for tests and developer tools, and
// for the UCI engine, which takes any position a GUI sends. The xboard engine
// itself only ever starts from the initial position.
#pragma once

#include <string>
#include <string_view>

#include "core/board.h"

// Sets every field of the board consistently from the six FEN fields (the two
// move counters may be left out and then count as 0 and 1): cells, castling
// and moved bits, the en-passant double step as prevMove, lastCapOrPawn from
// the half-move clock, counts, material, king squares, hash, the repetition
// counter and the check bits. The history starts empty (ply 0) and the board
// remembers this position as the one repetitions are counted from.
//
// A record that is malformed or describes a position no game can reach (too
// many pieces for the pawns' promotions, pawns on the first or last rank, a
// check that no move can give, the side not to move in check) leaves the
// board in the initial position, puts a message naming the fault into error
// and answers false.
bool SetBoardFromFen(ChessBoard& board, std::string_view fen, std::string& error);

// The FEN of the initial position.
inline constexpr const char* InitialFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
