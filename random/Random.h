// The game's one random sequence: seeded once from the clock by the game, or with a fixed seed by tests.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

namespace rng {

// Seeds the sequence from the clock (or from the pinned seed, see below).
void randomize();
// Makes every later randomize() use this seed instead of the clock, for the rest of the process (a tool
// that repeats one game). Tests use ScopedSeedPin, which undoes itself.
void pinRandomSeed(std::uint32_t seed);
// Seeds the sequence with a fixed value, so that the draws that follow repeat exactly.
void seedRandom(std::uint32_t seed);
// A uniform random integer from 0 to n - 1; n must be at least 1.
int random(int n);

// Pins the seed for its lifetime, so a test repeats a whole game; when it ends the pin in force before it
// (or none: the clock) is back, and a pinned seed never carries into a later test of the same binary.
class ScopedSeedPin {
public:
    explicit ScopedSeedPin(std::uint32_t seed);
    ~ScopedSeedPin();
    ScopedSeedPin(const ScopedSeedPin&) = delete;
    ScopedSeedPin& operator=(const ScopedSeedPin&) = delete;

private:
    std::optional<std::uint32_t> previous_;
};

} // namespace rng
