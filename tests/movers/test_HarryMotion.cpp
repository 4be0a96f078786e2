// Tests of THarryMotion: the five-call beat, chase or wander, the drawn targets and the slanted steps.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "movers/UHarryMotion.h"

#include "random/Random.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A point that is never chased: below the hedge.
constexpr int fernX = 0;
constexpr int fernY = 470;

// Runs the four counting calls and the acting fifth with the same chased point.
void Handeln(THarryMotion& harry, int px, int py)
{
    for (int k = 0; k < 5; ++k)
        harry.Verfolgen(px, py);
}

// Harry at an exact place reached by a chase step: one step from (x, y) towards (x + 1, y + 2) is
// along y (the farther axis) with slope 0.5, so it ends at (x + 0.5, y + 1).
THarryMotion HalbePixel(int x, int y)
{
    THarryMotion harry(x, y);
    Handeln(harry, x + 1, y + 2);
    return harry;
}

// The two draws that Neues_Ziel makes, in order, from the given seed.
struct Zuege {
    int r1, r2;
};
Zuege ZiehenAus(std::uint32_t seed)
{
    rng::seedRandom(seed);
    const int r1 = rng::random(401);
    const int r2 = rng::random(201);
    return {r1, r2};
}

} // namespace

// After Create the calls 1 to 4 only count; the fifth draws a target (the target is Harry's own place) without
// moving him; the counter then runs again from 1.
TEST(HarryMotion, FirstCallsCountThenTheFifthDraws)
{
    const Zuege z = ZiehenAus(7);
    rng::seedRandom(7);
    THarryMotion harry(576, 80);
    for (int k = 1; k <= 4; ++k) {
        harry.Verfolgen(fernX, fernY);
        EXPECT_EQ(harry.GetZaehler(), k + 1);
        EXPECT_EQ(harry.GetZielX(), 576);
        EXPECT_EQ(harry.GetZielY(), 80);
        EXPECT_EQ(harry.GetExactX(), 576);
        EXPECT_EQ(harry.GetExactY(), 80);
    }
    harry.Verfolgen(fernX, fernY);
    EXPECT_EQ(harry.GetZaehler(), 1);
    // At x 576 the window is pushed left (210 + r1); at y 80 it starts at 0 (r2).
    EXPECT_EQ(harry.GetZielX(), 210 + z.r1);
    EXPECT_EQ(harry.GetZielY(), z.r2);
    EXPECT_EQ(harry.GetExactX(), 576);
    EXPECT_EQ(harry.GetExactY(), 80);
}

// The tenth call steps when the drawn target shares no coordinate with Harry, and draws again when it does.
TEST(HarryMotion, TenthCallStepsUnlessACoordinateMatches)
{
    int geschritten = 0, neuGezogen = 0;
    for (std::uint32_t seed = 1; seed < 5000 && (geschritten == 0 || neuGezogen == 0); ++seed) {
        rng::seedRandom(seed);
        const int r1 = rng::random(401), r2 = rng::random(201), r1b = rng::random(401);
        const int zielX = 210 + r1, zielY = r2; // the window at (576, 80)
        const bool trifft = zielX == 576 || zielY == 80;
        if ((trifft ? neuGezogen : geschritten) > 0)
            continue;
        SCOPED_TRACE(seed);
        rng::seedRandom(seed);
        THarryMotion harry(576, 80);
        for (int k = 1; k <= 9; ++k)
            harry.Verfolgen(fernX, fernY);
        ASSERT_EQ(harry.GetZielX(), zielX);
        EXPECT_EQ(harry.GetExactX(), 576);
        EXPECT_EQ(harry.GetExactY(), 80);
        harry.Verfolgen(fernX, fernY);
        EXPECT_EQ(harry.GetZaehler(), 1);
        if (trifft) {
            ++neuGezogen;
            EXPECT_EQ(harry.GetExactX(), 576);
            EXPECT_EQ(harry.GetExactY(), 80);
            EXPECT_EQ(harry.GetZielX(), 210 + r1b);
        } else {
            ++geschritten;
            EXPECT_EQ(harry.GetZielX(), zielX);
            EXPECT_EQ(harry.GetZielY(), zielY);
            // One whole pixel towards the target on the farther axis.
            if (std::abs(zielX - 576) > std::abs(zielY - 80))
                EXPECT_EQ(harry.GetExactX(), zielX < 576 ? 575 : 577);
            else
                EXPECT_EQ(harry.GetExactY(), zielY < 80 ? 79 : 81);
        }
    }
    EXPECT_GT(geschritten, 0);
    EXPECT_GT(neuGezogen, 0);
}

// Chased only when nearer than 100 (Harry's exact place) and with PY at most 305.
TEST(HarryMotion, ChaseCondition)
{
    struct Fall {
        const char* was;
        int hx, hy, px, py;
        bool gejagt;
    };
    for (const Fall& f : {
             Fall{"exactly 100 away (60 right, 80 below)", 300, 100, 360, 180, false},
             Fall{"99 to the right", 300, 100, 399, 100, true},
             Fall{"100 to the right", 300, 100, 400, 100, false},
             Fall{"PY 305, near", 300, 290, 310, 305, true},
             Fall{"PY 306, near", 300, 290, 310, 306, false},
             Fall{"PY 306, on Harry's place", 300, 306, 300, 306, false},
         }) {
        SCOPED_TRACE(f.was);
        rng::seedRandom(3);
        THarryMotion harry(f.hx, f.hy);
        Handeln(harry, f.px, f.py);
        if (f.gejagt) {
            EXPECT_EQ(harry.GetZielX(), f.px);
            EXPECT_EQ(harry.GetZielY(), f.py);
            EXPECT_TRUE(harry.GetExactX() != f.hx || harry.GetExactY() != f.hy) << "a step was taken";
        } else {
            // Not chased, so his target being his own place, he draws and does not move.
            EXPECT_EQ(harry.GetExactX(), f.hx);
            EXPECT_EQ(harry.GetExactY(), f.hy);
            const Zuege z = ZiehenAus(3);
            EXPECT_EQ(harry.GetZielX(), f.hx - 200 + z.r1);
        }
    }
}

// The distance is measured from Harry's unrounded place: 99.5 from (300.5, 101), though 100 from the rounded 300.
TEST(HarryMotion, ChaseDistanceFromTheExactPlace)
{
    THarryMotion harry = HalbePixel(300, 100);
    ASSERT_EQ(harry.GetX(), 300);
    Handeln(harry, 400, 101);
    EXPECT_EQ(harry.GetZielX(), 400);
    EXPECT_EQ(harry.GetExactX(), 301.5);
}

// A chased point that gets away stays the target: Harry walks on towards it until one rounded coordinate
// matches, and only then draws, without a step in that call.
TEST(HarryMotion, WanderLegEndsAtOneMatchingCoordinate)
{
    rng::seedRandom(21);
    THarryMotion harry(100, 100);
    Handeln(harry, 150, 160); // chased: y is the farther axis, slope 50/60
    EXPECT_EQ(harry.GetExactY(), 101);
    Handeln(harry, fernX, fernY); // away: on towards (150, 160), no draw
    EXPECT_EQ(harry.GetExactY(), 102);
    EXPECT_EQ(harry.GetZielX(), 150);
    EXPECT_EQ(harry.GetZielY(), 160);
    const int naechsterZug = rng::random(401);
    EXPECT_EQ(naechsterZug, ZiehenAus(21).r1) << "a step draws nothing";

    // Target y equal to the rounded y while x still differs: a new target at once.
    rng::seedRandom(22);
    THarryMotion gleichY(100, 100);
    Handeln(gleichY, 150, 100); // chased straight right: (101, 100)
    rng::seedRandom(22);
    Handeln(gleichY, fernX, fernY);
    const Zuege z = ZiehenAus(22);
    EXPECT_EQ(gleichY.GetExactX(), 101);
    EXPECT_EQ(gleichY.GetExactY(), 100);
    EXPECT_EQ(gleichY.GetZielX(), z.r1); // x 101 <= 200
    EXPECT_EQ(gleichY.GetZielY(), z.r2); // y 100: 100 - 100 + r2
}

// Along the farther axis one whole pixel, along the other the slope; the slope is kept.
TEST(HarryMotion, StepsWithSlope)
{
    THarryMotion harry(100, 100);
    Handeln(harry, 104, 101); // x is the farther axis, slope 0.25
    EXPECT_EQ(harry.GetExactX(), 101);
    EXPECT_EQ(harry.GetExactY(), 100.25);
    EXPECT_EQ(harry.GetSteigung(), 0.25);
    Handeln(harry, 104, 101);
    EXPECT_EQ(harry.GetExactX(), 102);
    EXPECT_EQ(harry.GetExactY(), 100.5);
    EXPECT_EQ(harry.GetY(), 100); // half to even
    Handeln(harry, 104, 101);
    EXPECT_EQ(harry.GetExactY(), 100.75);
    EXPECT_EQ(harry.GetY(), 101);

    struct Fall {
        const char* was;
        int px, py;
        double x, y, steigung;
    };
    for (const Fall& f : {
             Fall{"left, above: y farther", 96, 92, 99.5, 99, 0.5},
             Fall{"|dx| = |dy|: y is the major axis, x moves a whole pixel too", 110, 90, 101, 99, -1},
             Fall{"straight left (dy = 0): slope 0", 50, 100, 99, 100, 0},
             Fall{"straight down", 100, 130, 100, 101, 0},
             Fall{"left and below: x farther", 80, 105, 99, 100.25, -0.25},
         }) {
        SCOPED_TRACE(f.was);
        THarryMotion h(100, 100);
        Handeln(h, f.px, f.py);
        EXPECT_EQ(h.GetExactX(), f.x);
        EXPECT_EQ(h.GetExactY(), f.y);
        EXPECT_EQ(h.GetSteigung(), f.steigung);
    }
}

// The major-axis step is a whole pixel even with the target less than a pixel away: Harry steps past it.
TEST(HarryMotion, StepsPastASubPixelTarget)
{
    THarryMotion harry = HalbePixel(300, 100); // (300.5, 101)
    Handeln(harry, 301, 101);
    EXPECT_EQ(harry.GetExactX(), 301.5);
    EXPECT_EQ(harry.GetExactY(), 101);
}

// On the target, Schritt changes nothing (no division by zero).
TEST(HarryMotion, NoStepOnTheTarget)
{
    THarryMotion harry(100, 100);
    harry.Schritt();
    EXPECT_EQ(harry.GetExactX(), 100);
    EXPECT_EQ(harry.GetExactY(), 100);
    Handeln(harry, 100, 100); // chased onto his own place
    EXPECT_EQ(harry.GetExactX(), 100);
    EXPECT_EQ(harry.GetExactY(), 100);
    EXPECT_EQ(harry.GetSteigung(), 0);
}

// Rounding halves to the even neighbour.
TEST(HarryMotion, GetXRoundsHalfToEven)
{
    EXPECT_EQ(HalbePixel(576, 80).GetX(), 576); // 576.5
    EXPECT_EQ(HalbePixel(577, 80).GetX(), 578); // 577.5
    THarryMotion harry(576, 80);
    EXPECT_EQ(harry.GetX(), 576);
    EXPECT_EQ(harry.GetY(), 80);
}

// The windows the target is drawn from, by Harry's place, checked against the draws of a fixed seed.
TEST(HarryMotion, NeuesZielWindows)
{
    struct Fall {
        const char* was;
        int hx, hy;
        std::function<int(int)> zielX, zielY;
    };
    const auto gleich = [](int r) { return r; };
    const Fall faelle[] = {
        {"X 200: 0..400", 200, 50, gleich, gleich},
        {"X 201: X - 200 + r1", 201, 50, [](int r) { return 1 + r; }, gleich},
        {"X 409: X - 200 + r1", 409, 50, [](int r) { return 209 + r; }, gleich},
        {"X 410: 210..610", 410, 50, [](int r) { return 210 + r; }, gleich},
        {"Y 99: 0..200", 300, 99, [](int r) { return 100 + r; }, gleich},
        {"Y 100: Y - 100 + r2", 300, 100, [](int r) { return 100 + r; }, gleich},
        {"Y 170: 70..270", 300, 170, [](int r) { return 100 + r; }, [](int r) { return 70 + r; }},
        {"Y 171: 70..270", 300, 171, [](int r) { return 100 + r; }, [](int r) { return 70 + r; }},
        {"Y 150: Y - 100 + r2", 300, 150, [](int r) { return 100 + r; }, [](int r) { return 50 + r; }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
            const Zuege z = ZiehenAus(seed);
            rng::seedRandom(seed);
            THarryMotion harry(f.hx, f.hy);
            harry.Neues_Ziel();
            const int x = f.zielX(z.r1), y = f.zielY(z.r2);
            if (x == f.hx && y == f.hy)
                continue; // that draw is repeated; the re-draw has a test of its own
            EXPECT_EQ(harry.GetZielX(), x) << seed;
            EXPECT_EQ(harry.GetZielY(), y) << seed;
        }
    }
}

// The middle window's sum is exact and only the result is rounded: at 300.5, r1 = 0 gives 100, r1 = 1 gives 102.
TEST(HarryMotion, NeuesZielRoundsTheExactSum)
{
    int gesehen0 = 0, gesehen1 = 0;
    for (std::uint32_t seed = 1; seed < 200000 && (gesehen0 == 0 || gesehen1 == 0); ++seed) {
        rng::seedRandom(seed);
        const int r1 = rng::random(401);
        if (r1 > 1)
            continue;
        (r1 == 0 ? gesehen0 : gesehen1)++;
        THarryMotion harry = HalbePixel(300, 100); // (300.5, 101)
        rng::seedRandom(seed);
        harry.Neues_Ziel();
        EXPECT_EQ(harry.GetZielX(), r1 == 0 ? 100 : 102) << "r1 = " << r1;
    }
    EXPECT_GT(gesehen0, 0);
    EXPECT_GT(gesehen1, 0);
}

// A target equal to Harry's exact place is drawn again; the comparison is with the unrounded place.
TEST(HarryMotion, NeuesZielRedrawsHarrysOwnPlace)
{
    // A seed whose first draw lands on a place in the top-left window (x <= 200, y < 100).
    std::uint32_t seed = 1;
    Zuege z{};
    for (;; ++seed) {
        z = ZiehenAus(seed);
        if (z.r1 >= 1 && z.r1 <= 199 && z.r2 >= 2 && z.r2 <= 98)
            break;
    }
    rng::seedRandom(seed);
    rng::random(401);
    rng::random(201);
    const int r1b = rng::random(401);
    const int r2b = rng::random(201);
    const int danach = rng::random(401);

    rng::seedRandom(seed);
    THarryMotion harry(z.r1, z.r2);
    harry.Neues_Ziel();
    EXPECT_EQ(harry.GetZielX(), r1b);
    EXPECT_EQ(harry.GetZielY(), r2b);
    EXPECT_EQ(rng::random(401), danach) << "exactly two pairs drawn";

    // At (r1 + 0.5, r2) the same first draw (r1, r2) equals the rounded place only, and is kept.
    THarryMotion halb = HalbePixel(z.r1, z.r2 - 1);
    ASSERT_EQ(halb.GetExactX(), z.r1 + 0.5);
    ASSERT_EQ(halb.GetExactY(), z.r2);
    rng::seedRandom(seed);
    halb.Neues_Ziel();
    EXPECT_EQ(halb.GetZielX(), z.r1);
    EXPECT_EQ(halb.GetZielY(), z.r2);
}
