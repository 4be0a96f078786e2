// The game's one random sequence: seeded from the clock or a pinned seed, uniform draws.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "random/Random.h"

#include <chrono>
#include <optional>
#include <random>
#include <stdexcept>

namespace rng {

namespace {

std::mt19937& sequence()
{
    static std::mt19937 generator(5489u);
    return generator;
}

std::optional<std::uint32_t> pinned;

} // namespace

void randomize()
{
    if (pinned) {
        seedRandom(*pinned);
        return;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    seedRandom(static_cast<std::uint32_t>(now ^ (now >> 32)));
}

void pinRandomSeed(std::uint32_t seed) { pinned = seed; }

ScopedSeedPin::ScopedSeedPin(std::uint32_t seed) : previous_(pinned) { pinned = seed; }

ScopedSeedPin::~ScopedSeedPin() { pinned = previous_; }

void seedRandom(std::uint32_t seed) { sequence().seed(seed); }

int random(int n)
{
    if (n < 1)
        throw std::invalid_argument("random: n must be at least 1");
    // Unbiased multiply-and-reject, the same on every platform (unlike std::uniform_int_distribution).
    const auto range = static_cast<std::uint32_t>(n);
    const std::uint32_t limit = static_cast<std::uint32_t>(-range) % range;
    for (;;) {
        const std::uint64_t product = static_cast<std::uint64_t>(sequence()()) * range;
        if (static_cast<std::uint32_t>(product) >= limit)
            return static_cast<int>(product >> 32);
    }
}

} // namespace rng
