// The game's one random sequence: seeded once from the clock by the game, or with a fixed seed by tests.
#pragma once

#include <cstdint>

namespace tk {

// Seeds the sequence from the clock (or from the pinned seed, see below).
void randomize();
// Makes every later randomize() use this seed instead of the clock, so a test repeats a whole game.
void pinRandomSeed(std::uint32_t seed);
// Seeds the sequence with a fixed value, so that the draws that follow repeat exactly.
void seedRandom(std::uint32_t seed);
// A uniform random integer from 0 to n - 1; n must be at least 1.
int random(int n);

} // namespace tk
