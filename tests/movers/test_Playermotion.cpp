// Tests of TPlayermotion: the walker's field bounds, the hedge and its two gaps, the exit spot, its picture.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "movers/UPlayermotion.h"

#include "toolkit/Window.h"

#include <array>
#include <gtest/gtest.h>

namespace {

class Playermotion : public ::testing::Test {
protected:
    Playermotion()
    {
        const std::array<tk::ControlSpec, 1> beschreibung{
            {{.kind = tk::Kind::Sprite, .name = "IPlayer", .left = 8, .top = 352, .width = 30, .height = 30}}};
        fenster.build(beschreibung);
    }

    tk::Sprite& bild() const { return fenster.find<tk::Sprite>("IPlayer"); }

    tk::Window fenster{tk::WindowFrame{{0, 0}, {640, 480}, "t"}, nullptr};
};

struct Schritt {
    int x, y;
    char r;
    int neuX, neuY; // equal to x, y where the step is refused
};

// Steps of 2 pixels, as the game makes them.
// Laid out by hand, as a picture or a table: the formatter leaves it alone.
// clang-format off
const Schritt schritte[] = {
    // Top 274 is clear of the hedge: sideways anywhere.
    {100, 274, 'L', 98, 274}, {100, 274, 'R', 102, 274}, {300, 274, 'L', 298, 274}, {300, 274, 'R', 302, 274},
    // Top 275 overlaps the hedge: sideways only where a gap rule allows it.
    {100, 275, 'L', 100, 275}, {300, 275, 'L', 300, 275}, {300, 275, 'R', 300, 275},
    {140, 275, 'L', 138, 275}, {140, 275, 'R', 142, 275}, {500, 275, 'L', 498, 275}, {500, 275, 'R', 502, 275},
    // Down into the band: from 272 anywhere (new top 274 is clear), from 274 only with X in a gap.
    {100, 272, 'D', 100, 274}, {300, 272, 'D', 300, 274},
    {131, 274, 'D', 131, 276}, {148, 274, 'D', 148, 276},
    {100, 274, 'D', 100, 274}, {130, 274, 'D', 130, 274}, {149, 274, 'D', 149, 274},
    {483, 274, 'D', 483, 276}, {525, 274, 'D', 525, 276}, {482, 274, 'D', 482, 274}, {526, 274, 'D', 526, 274},
    // Out of the band downwards, and up into it from the pavement.
    {100, 342, 'D', 100, 344}, {131, 344, 'U', 131, 342}, {148, 344, 'U', 148, 342}, {130, 344, 'U', 130, 344},
    {149, 344, 'U', 149, 344}, {483, 344, 'U', 483, 342}, {526, 344, 'U', 526, 344}, {100, 346, 'U', 100, 344},
    // Inside the first gap: left only to X' 131..143, right up to X' 148.
    {146, 300, 'L', 146, 300}, {146, 300, 'R', 148, 300}, {145, 300, 'L', 143, 300},
    {148, 300, 'R', 148, 300}, {133, 300, 'L', 131, 300}, {132, 300, 'L', 132, 300},
    // Inside the second gap.
    {524, 300, 'R', 524, 300}, {523, 300, 'R', 525, 300}, {485, 300, 'L', 483, 300}, {484, 300, 'L', 484, 300},
    // The open side of each sideways rule: right is bounded only by the first gap's right side,
    // left only by the second gap's left side.
    {10, 300, 'R', 12, 300}, {600, 300, 'L', 598, 300},
    // Field bounds: X -5..615, Y 0..450.
    {-3, 352, 'L', -5, 352}, {-4, 352, 'L', -4, 352}, {-5, 352, 'L', -5, 352},
    {613, 352, 'R', 615, 352}, {614, 352, 'R', 614, 352},
    {100, 2, 'U', 100, 0}, {100, 1, 'U', 100, 1}, {100, 448, 'D', 100, 450}, {100, 449, 'D', 100, 449},
    // Letters are exact: "U" is up, "D" down; lower case, the car's "O" and others move nothing.
    {100, 200, 'U', 100, 198}, {100, 200, 'D', 100, 202},
    {100, 200, 'u', 100, 200}, {100, 200, 'd', 100, 200}, {100, 200, 'l', 100, 200}, {100, 200, 'r', 100, 200},
    {100, 200, 'O', 100, 200}, {100, 200, 'x', 100, 200},
};
// clang-format on

} // namespace

// Each step from the table, and the picture placed at the resulting place whether the walker moved or not.
TEST_F(Playermotion, StepRules)
{
    TPlayermotion player(8, 352, bild());
    for (const Schritt& f : schritte) {
        SCOPED_TRACE(testing::Message() << "from (" << f.x << ", " << f.y << ") step '" << f.r << "'");
        player.Aussteigen(f.x, f.y);
        bild().setLeft(-100);
        bild().setTop(-100);
        player.Gehen(f.r, 2);
        EXPECT_EQ(player.GetX(), f.neuX);
        EXPECT_EQ(player.GetY(), f.neuY);
        EXPECT_EQ(bild().left(), f.neuX);
        EXPECT_EQ(bild().top(), f.neuY);
        EXPECT_TRUE(bild().visible());
    }
}

TEST_F(Playermotion, AmZiel)
{
    struct Fall {
        int x, y;
        bool ziel;
    };
    TPlayermotion player(8, 352, bild());
    for (const Fall& f : {Fall{10, 344, true}, Fall{-4, 356, true}, Fall{8, 352, true}, Fall{11, 350, false},
                          Fall{0, 343, false}, Fall{0, 357, false}}) {
        player.Aussteigen(f.x, f.y);
        EXPECT_EQ(player.Am_Ziel(), f.ziel) << f.x << ", " << f.y;
    }
}

// Create hides the picture and puts it at the place; Aussteigen places it and shows it.
TEST_F(Playermotion, CreateHidesAussteigenShows)
{
    bild().setVisible(true);
    TPlayermotion player(8, 352, bild());
    EXPECT_FALSE(bild().visible());
    EXPECT_EQ(bild().left(), 8);
    EXPECT_EQ(bild().top(), 352);
    player.Aussteigen(200, 220);
    EXPECT_TRUE(bild().visible());
    EXPECT_EQ(bild().left(), 200);
    EXPECT_EQ(bild().top(), 220);
    EXPECT_EQ(player.GetX(), 200);
    EXPECT_EQ(player.GetY(), 220);
    player.Create(8, 352, bild());
    EXPECT_FALSE(bild().visible());
    EXPECT_EQ(player.GetX(), 8);
    EXPECT_EQ(player.GetY(), 352);
}

// Walking down from the lot, the walker is held above the hedge outside the gaps and passes through them.
TEST_F(Playermotion, CrossesOnlyThroughTheGaps)
{
    struct Fall {
        int x;
        bool durch;
    };
    TPlayermotion player(8, 352, bild());
    for (const Fall& f : {Fall{100, false}, Fall{140, true}, Fall{300, false}, Fall{500, true}, Fall{560, false}}) {
        player.Aussteigen(f.x, 200);
        for (int k = 0; k < 100; ++k)
            player.Gehen('D', 2);
        EXPECT_EQ(player.GetY(), f.durch ? 400 : 274) << f.x;
    }
}

// From the start of the pavement the walker goes left no further than -5 and ends on the exit spot.
TEST_F(Playermotion, WalksLeftOntoTheExitSpot)
{
    TPlayermotion player(8, 352, bild());
    player.Aussteigen(200, 352);
    for (int k = 0; k < 200; ++k) {
        player.Gehen('L', 2);
        ASSERT_GE(player.GetX(), -5);
    }
    EXPECT_EQ(player.GetX(), -4);
    EXPECT_TRUE(player.Am_Ziel());
}
