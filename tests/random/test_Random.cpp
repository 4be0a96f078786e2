// The one random sequence: draws in range, repeatable under a seed.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "random/Random.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

std::vector<int> draws(std::uint32_t seed, int n, int count)
{
    rng::seedRandom(seed);
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back(rng::random(n));
    return out;
}

TEST(Random, ASeedRepeatsTheSequenceExactly)
{
    EXPECT_EQ(draws(42, 401, 50), draws(42, 401, 50));
    EXPECT_NE(draws(42, 401, 50), draws(43, 401, 50));
}

TEST(Random, DrawsCoverZeroToNMinusOneAndNothingElse)
{
    for (int n : {1, 2, 6, 28, 201}) {
        const std::vector<int> seen = draws(7, n, 4000);
        const std::set<int> values(seen.begin(), seen.end());
        EXPECT_EQ(static_cast<int>(values.size()), n) << n;
        EXPECT_EQ(*values.begin(), 0);
        EXPECT_EQ(*values.rbegin(), n - 1);
    }
}

// Seeds with randomize() and returns the first draws.
std::vector<int> afterRandomize()
{
    rng::randomize();
    std::vector<int> out;
    out.reserve(8);
    for (int i = 0; i < 8; ++i)
        out.push_back(rng::random(1'000'000));
    return out;
}

// A pin holds for its lifetime only: afterwards the pin before it is back, and after the last one the clock.
TEST(Random, AScopedPinUndoesItself)
{
    std::vector<int> outerDraws;
    {
        const rng::ScopedSeedPin outer(7);
        outerDraws = afterRandomize();
        EXPECT_EQ(afterRandomize(), outerDraws);
        {
            const rng::ScopedSeedPin inner(8);
            EXPECT_NE(afterRandomize(), outerDraws);
        }
        EXPECT_EQ(afterRandomize(), outerDraws);
    }
    // Unpinned, each randomize() takes the clock: two in a row differ, and neither repeats the pinned game.
    const std::vector<int> first = afterRandomize();
    const std::vector<int> second = afterRandomize();
    EXPECT_NE(first, second);
    EXPECT_NE(first, outerDraws);
}

TEST(Random, RejectsAnEmptyRange) { EXPECT_THROW(rng::random(0), std::invalid_argument); }

} // namespace
