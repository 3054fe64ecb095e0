// The engine's random numbers. Each computer player owns a generator, and the
// opening book, the learning tree and the choice among equally good root
// moves draw from the one of the player that asks. The same seed gives the
// same sequence of draws.
#pragma once

#include <cstdint>

class ChessRandom {
public:
    explicit ChessRandom(std::uint32_t seed) : state(seed) {}
    // Seeded from the calendar time, for play that varies from game to game.
    static ChessRandom FromClock();

    // A whole number from 0 to n - 1. With n of 0 or less: 0, and the
    // sequence is left as it was.
    std::int32_t Draw(std::int32_t n);

private:
    std::uint32_t state;
};
