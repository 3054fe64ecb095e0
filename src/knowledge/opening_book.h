// The built-in opening book: a small tree of opening lines compiled into the
// program as one array of words (see book_builder.h for the encoding and
// book_lines.h for the lines). The computer asks it whether the game so far is
// one of its lines and, if so, plays one of the moves it offers there.
#pragma once

#include <array>
#include <cstdint>

#include "core/board.h"
#include "core/random.h"

constexpr int BookWordCount = 1972;

class OpeningBook {
public:
    static const std::array<std::uint32_t, BookWordCount> bookData;

    // Replays the game through the tree; true with the node of the position
    // reached, false once a move of the game is not in the tree.
    static bool FindBookNode(const ChessBoard& game, int& node);
    // Moves node to the child reached by played; position is the board before it.
    // Moves marked to avoid are followed like any other.
    static bool FollowBookMove(Move played, int& node, const ChessBoard& position);
    // One of the node's moves without the avoid mark, each as likely as the
    // others (random draws which); false when there is none (the end of a
    // line, for one).
    static bool PickBookMove(int node, Move& out, const ChessBoard& position, ChessRandom& random);
    // The move a code stands for on the position before it: castling as the
    // king's two-square move, promotions to a queen, en passant by the pawn's
    // squares. Avoided moves get score -100, others 0.
    static Move DecodeBookMove(std::uint32_t code, const ChessBoard& position);

    static constexpr std::uint32_t AvoidMark = 1u << 16;
};
