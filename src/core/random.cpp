#include "core/random.h"

#include <ctime>

ChessRandom ChessRandom::FromClock() { return ChessRandom(static_cast<std::uint32_t>(std::time(nullptr))); }

std::int32_t ChessRandom::Draw(std::int32_t n) {
    if (n <= 0) return 0;
    // A linear congruential step modulo 2^32; bits 16..30 are the draw.
    state = state * 22695477u + 1u;
    return static_cast<std::int32_t>((state >> 16) & 0x7FFF) % n;
}
