// Tests of TOmaHarryMotion: Oma's and the cars' timing, counted call by call, and their edge cases.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "movers/UOmaHarryMotion.h"

#include "toolkit/Window.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

// The three figures as the game has them after a level set-up and a new car.
class OmaHarryMotion : public ::testing::Test {
protected:
    OmaHarryMotion()
    {
        const std::array<tk::ControlSpec, 3> beschreibung{{
            {.kind = tk::Kind::Sprite, .name = "IOma", .left = 608, .top = 352, .width = 30, .height = 30},
            {.kind = tk::Kind::Sprite, .name = "IHarrysAuto", .left = 608, .top = 392, .width = 30, .height = 20},
            {.kind = tk::Kind::Sprite,
             .name = "IHarrysAuto2",
             .left = 0,
             .top = 424,
             .width = 30,
             .height = 20,
             .visible = false},
        }};
        fenster.build(beschreibung);
        auto2().setLeft(-30);
    }

    tk::Sprite& oma() const { return fenster.find<tk::Sprite>("IOma"); }
    tk::Sprite& auto1() const { return fenster.find<tk::Sprite>("IHarrysAuto"); }
    tk::Sprite& auto2() const { return fenster.find<tk::Sprite>("IHarrysAuto2"); }

    tk::Window fenster{tk::WindowFrame{{0, 0}, {640, 480}, "t"}, nullptr};
};

struct Stand {
    int links;
    bool sichtbar;
};

// Oma by the timing table, c calls after a counter of 1 with her at 608 and shown: a step on every
// ninth call (603 ... 68), the 109th (call 981) hides her at 608, and 488 calls later her counter
// is back at 1, so a cycle is 1469 calls; she waits hidden until its first step.
Stand OmaNachTabelle(int c)
{
    const int j = c % 1469;
    if (j < 9)
        return {608, c < 1469};
    if (j >= 981)
        return {608, false};
    return {608 - 5 * (j / 9), true};
}

// The two cars by the timing table, c calls after a new car (counter 1, first car at 608 shown, second at -30
// hidden). Each pass: the first car steps from call 9 on, one step per call, shown while left of it > 0,
// reaching -800 on its 704th step; on that same call the second car starts, 2 pixels per call, until it
// is right of 608; the next call resets (first car 608 hidden, second 32 hidden); 488 calls later the
// counter is back at 1. From a new car the reset is on call 1032, and each later pass takes 1489 calls.
struct AutoStand {
    Stand auto1, auto2;
};
AutoStand AutosNachTabelle(int c)
{
    int beginn = 0;     // the call after which the counter is 1
    int start2 = -30;   // where the second car begins its pass
    bool erster = true; // first pass since the new car
    for (;;) {
        const int schritte2 = (608 - start2) / 2 + 1; // steps until the second car is right of 608
        const int reset = 711 + schritte2 + 1;
        if (c - beginn < reset + 488)
            break;
        beginn += reset + 488;
        start2 = 32;
        erster = false;
    }
    const int j = c - beginn;
    const int schritte2 = (608 - start2) / 2 + 1;
    const int reset = 711 + schritte2 + 1;
    if (j >= reset)
        return {{608, false}, {32, false}};
    const int n1 = std::min(std::max(j - 8, 0), 704);
    Stand a1 = n1 == 0 ? Stand{608, erster} : Stand{608 - 2 * n1, 608 - 2 * n1 > 0};
    const int n2 = std::max(j - 711, 0);
    Stand a2 = n2 == 0 ? Stand{start2, false} : Stand{start2 + 2 * n2, true};
    return {a1, a2};
}

} // namespace

// Oma's places and visibility at every call over three cycles, against the timing table.
TEST_F(OmaHarryMotion, OmaTimingCallByCall)
{
    TOmaHarryMotion bewegung(oma(), auto1(), auto2());
    for (int c = 1; c <= 3 * 1469 + 20; ++c) {
        bewegung.Oma_gehen();
        const Stand soll = OmaNachTabelle(c);
        ASSERT_EQ(bewegung.GetOmaX(), soll.links) << "call " << c;
        ASSERT_EQ(oma().visible(), soll.sichtbar) << "call " << c;
        ASSERT_EQ(bewegung.GetOmaY(), 352) << "call " << c;
    }
}

// The named calls of Oma's table: first step on the 9th, the 108th step to 68, the 109th hides her,
// and she reappears at 603 on the 497th call after that.
TEST_F(OmaHarryMotion, OmaNamedCalls)
{
    TOmaHarryMotion bewegung(oma(), auto1(), auto2());
    for (int c = 1; c <= 8; ++c)
        bewegung.Oma_gehen();
    EXPECT_EQ(bewegung.GetOmaX(), 608);
    bewegung.Oma_gehen();
    EXPECT_EQ(bewegung.GetOmaX(), 603);
    EXPECT_EQ(bewegung.GetOma_Takt(), 1);
    while (bewegung.GetOmaX() > 68)
        bewegung.Oma_gehen();
    for (int c = 1; c <= 8; ++c)
        bewegung.Oma_gehen();
    EXPECT_EQ(bewegung.GetOmaX(), 68);
    EXPECT_TRUE(oma().visible());
    bewegung.Oma_gehen();
    EXPECT_EQ(bewegung.GetOmaX(), 608);
    EXPECT_FALSE(oma().visible());
    EXPECT_EQ(bewegung.GetOma_Takt(), 12);
    for (int c = 1; c <= 496; ++c) {
        bewegung.Oma_gehen();
        ASSERT_FALSE(oma().visible()) << c;
    }
    bewegung.Oma_gehen();
    EXPECT_EQ(bewegung.GetOmaX(), 603);
    EXPECT_TRUE(oma().visible());
}

// At 68 or 69 with the counter at 9 the next call's step ends her pass at once: back at 608, hidden,
// counter 12.
TEST_F(OmaHarryMotion, OmaStepToTheEndHidesAtOnce)
{
    for (int start : {68, 69}) {
        oma().setVisible(true);
        oma().setLeft(start);
        TOmaHarryMotion bewegung(oma(), auto1(), auto2());
        for (int c = 1; c <= 8; ++c)
            bewegung.Oma_gehen();
        ASSERT_EQ(bewegung.GetOma_Takt(), 9);
        bewegung.Oma_gehen();
        EXPECT_EQ(bewegung.GetOmaX(), 608) << start;
        EXPECT_FALSE(oma().visible()) << start;
        EXPECT_EQ(bewegung.GetOma_Takt(), 12) << start;
    }
    // At 70 the step to 65 is an ordinary one.
    oma().setLeft(70);
    TOmaHarryMotion bewegung(oma(), auto1(), auto2());
    for (int c = 1; c <= 9; ++c)
        bewegung.Oma_gehen();
    EXPECT_EQ(bewegung.GetOmaX(), 65);
    EXPECT_TRUE(oma().visible());
}

// Setting up again while Oma waits hidden cuts her pause short: she is back at 603 on the ninth call.
TEST_F(OmaHarryMotion, CreateAgainCutsOmasPause)
{
    TOmaHarryMotion bewegung(oma(), auto1(), auto2());
    while (oma().visible())
        bewegung.Oma_gehen();
    for (int c = 1; c <= 100; ++c)
        bewegung.Oma_gehen();
    bewegung.Create(oma(), auto1(), auto2());
    EXPECT_EQ(bewegung.GetOma_Takt(), 1);
    EXPECT_EQ(bewegung.GetAuto_Takt(), 1);
    for (int c = 1; c <= 8; ++c) {
        bewegung.Oma_gehen();
        ASSERT_FALSE(oma().visible()) << c;
    }
    bewegung.Oma_gehen();
    EXPECT_EQ(bewegung.GetOmaX(), 603);
    EXPECT_TRUE(oma().visible());
}

// Both cars' places and visibility at every call from a new car over three passes, against the timing table;
// the tops never change.
TEST_F(OmaHarryMotion, CarTimingCallByCall)
{
    TOmaHarryMotion bewegung(oma(), auto1(), auto2());
    for (int c = 1; c <= 1032 + 488 + 2 * 1489 + 20; ++c) {
        bewegung.Autos_fahren();
        const AutoStand soll = AutosNachTabelle(c);
        ASSERT_EQ(bewegung.GetHarrysAutoX(), soll.auto1.links) << "call " << c;
        ASSERT_EQ(auto1().visible(), soll.auto1.sichtbar) << "call " << c;
        ASSERT_EQ(bewegung.GetHarrysAuto2X(), soll.auto2.links) << "call " << c;
        ASSERT_EQ(auto2().visible(), soll.auto2.sichtbar) << "call " << c;
        ASSERT_EQ(bewegung.GetHarrysAutoY(), 392) << "call " << c;
        ASSERT_EQ(bewegung.GetHarrysAuto2Y(), 424) << "call " << c;
    }
}

// The named calls of the cars' table from a new car: steps from call 9, hidden from call 312 (left 0),
// -800 and the second car's first step on call 712, second car at 610 on call 1031, reset on call 1032,
// the first car at 606 again on the 497th call after it, the next reset 1489 calls after the first.
TEST_F(OmaHarryMotion, CarNamedCalls)
{
    TOmaHarryMotion bewegung(oma(), auto1(), auto2());
    int c = 0;
    const auto bis = [&](int call) {
        while (c < call) {
            bewegung.Autos_fahren();
            ++c;
        }
    };
    bis(8);
    EXPECT_EQ(bewegung.GetHarrysAutoX(), 608);
    bis(9);
    EXPECT_EQ(bewegung.GetHarrysAutoX(), 606);
    EXPECT_TRUE(auto1().visible());
    EXPECT_EQ(bewegung.GetAuto_Takt(), 10);
    bis(311);
    EXPECT_EQ(bewegung.GetHarrysAutoX(), 2);
    EXPECT_TRUE(auto1().visible());
    bis(312);
    EXPECT_EQ(bewegung.GetHarrysAutoX(), 0);
    EXPECT_FALSE(auto1().visible());
    bis(711);
    EXPECT_EQ(bewegung.GetHarrysAutoX(), -798);
    EXPECT_EQ(bewegung.GetHarrysAuto2X(), -30);
    bis(712);
    EXPECT_EQ(bewegung.GetHarrysAutoX(), -800);
    EXPECT_FALSE(auto1().visible());
    EXPECT_EQ(bewegung.GetHarrysAuto2X(), -28);
    EXPECT_TRUE(auto2().visible());
    bis(1030);
    EXPECT_EQ(bewegung.GetHarrysAuto2X(), 608);
    bis(1031);
    EXPECT_EQ(bewegung.GetHarrysAuto2X(), 610);
    EXPECT_TRUE(auto2().visible());
    bis(1032);
    EXPECT_EQ(bewegung.GetHarrysAutoX(), 608);
    EXPECT_FALSE(auto1().visible());
    EXPECT_EQ(bewegung.GetHarrysAuto2X(), 32);
    EXPECT_FALSE(auto2().visible());
    EXPECT_EQ(bewegung.GetAuto_Takt(), 12);
    bis(1032 + 496);
    EXPECT_EQ(bewegung.GetHarrysAutoX(), 608);
    bis(1032 + 497);
    EXPECT_EQ(bewegung.GetHarrysAutoX(), 606);
    EXPECT_TRUE(auto1().visible());
    bis(1032 + 1488);
    EXPECT_EQ(bewegung.GetHarrysAuto2X(), 610);
    bis(1032 + 1489);
    EXPECT_EQ(bewegung.GetHarrysAuto2X(), 32);
    EXPECT_EQ(bewegung.GetHarrysAutoX(), 608);
    EXPECT_EQ(bewegung.GetAuto_Takt(), 12);
}

// A second car at 608 still moves, to 610; only at 610 does the next call end the pass.
TEST_F(OmaHarryMotion, SecondCarEndsOnlyPast608)
{
    auto1().setLeft(-800);
    auto2().setLeft(606);
    TOmaHarryMotion bewegung(oma(), auto1(), auto2());
    for (int c = 1; c <= 9; ++c)
        bewegung.Autos_fahren();
    EXPECT_EQ(bewegung.GetHarrysAuto2X(), 608);
    bewegung.Autos_fahren();
    EXPECT_EQ(bewegung.GetHarrysAuto2X(), 610);
    EXPECT_EQ(bewegung.GetAuto_Takt(), 10);
    bewegung.Autos_fahren();
    EXPECT_EQ(bewegung.GetHarrysAuto2X(), 32);
    EXPECT_FALSE(auto2().visible());
    EXPECT_EQ(bewegung.GetHarrysAutoX(), 608);
}

// Create stores the pictures in order and moves nothing.
TEST_F(OmaHarryMotion, CreateStoresAndMovesNothing)
{
    TOmaHarryMotion bewegung(oma(), auto1(), auto2());
    EXPECT_EQ(&bewegung.GetOmaBild(), &oma());
    EXPECT_EQ(&bewegung.GetHarrysAutoBild(), &auto1());
    EXPECT_EQ(&bewegung.GetHarrysAuto2Bild(), &auto2());
    EXPECT_EQ(bewegung.GetOmaX(), 608);
    EXPECT_EQ(bewegung.GetHarrysAutoX(), 608);
    EXPECT_EQ(bewegung.GetHarrysAuto2X(), -30);
    EXPECT_TRUE(oma().visible());
    EXPECT_FALSE(auto2().visible());
}
