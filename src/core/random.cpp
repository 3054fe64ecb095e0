/*
 * Draws pseudo-random numbers from one shared state that each valid draw advances.
 */
#include "core/random.h"

#include <cstdio>
#include <ctime>

namespace {

std::uint32_t randomState = 0;
bool firstCall = true;

}  // namespace

void SeedChessRandom(std::uint32_t seed) {
    randomState = seed;
    firstCall = false;
}

std::int32_t ChessRandom(std::int32_t n) {
    if (firstCall) SeedChessRandom(static_cast<std::uint32_t>(std::time(nullptr)));
    if (n <= 0) {
        std::printf("Non-positive argument to ChessRandom()!");
        return 0;
    }
    // A linear congruential step modulo 2^32; bits 16..30 are the draw.
    randomState = randomState * 22695477u + 1u;
    // After seeding with 1 the state becomes 22695478, whose shifted value is 346, so n = 10 gives
    // 6.
    return static_cast<std::int32_t>((randomState >> 16) & 0x7FFF) % n;
}
