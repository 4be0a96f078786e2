// The one random sequence: draws in range, repeatable under a seed.
#include "toolkit/Random.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

std::vector<int> draws(std::uint32_t seed, int n, int count)
{
    tk::seedRandom(seed);
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(tk::random(n));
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

TEST(Random, RejectsAnEmptyRange)
{
    EXPECT_THROW(tk::random(0), std::invalid_argument);
}

} // namespace
