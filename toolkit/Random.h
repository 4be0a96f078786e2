// The game's one random sequence: seeded once from the clock by the game, or with a fixed seed by tests.
#pragma once

#include <cstdint>

namespace tk {

// Seeds the sequence from the clock.
void randomize();
// Seeds the sequence with a fixed value, so that the draws that follow repeat exactly.
void seedRandom(std::uint32_t seed);
// A uniform random integer from 0 to n - 1; n must be at least 1.
int random(int n);

} // namespace tk
