// The program's only source of random numbers: the opening book, the learning
// tree and the choice among equally good root moves all draw from it.
#pragma once

#include <cstdint>

// A whole number from 0 to n - 1. The first call seeds the generator from the
// calendar time. With n of 0 or less it prints a warning and answers 0.
std::int32_t ChessRandom(std::int32_t n);

// Fixes the generator state (and counts as the first call), so that a
// sequence of draws can be repeated.
void SeedChessRandom(std::uint32_t seed);
