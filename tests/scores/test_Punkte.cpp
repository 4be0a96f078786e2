// Tests of TPunkte: start score, points for parked cars, the time bonus and its write-back.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/UPunkte.h"
#include "toolkit/Window.h"

#include <gtest/gtest.h>

namespace {

constexpr tk::ControlSpec kPunkte[] = {
    {.kind = tk::Kind::Label, .name = "LPunkte", .left = 704, .top = 80, .content = "alt", .font = {.height = 13}},
};

class PunkteTest : public ::testing::Test {
protected:
    PunkteTest() : window({.place = {0, 0}, .clientSize = {803, 528}, .caption = "Spiel"}, nullptr)
    {
        window.build(kPunkte);
    }

    tk::Label& label() { return window.find<tk::Label>("LPunkte"); }

    tk::Window window;
};

} // namespace

TEST_F(PunkteTest, StartScoreIsShownAndEachParkedCarAddsTen)
{
    TPunkte punkte(0, label());
    EXPECT_EQ(label().text(), "0");
    for (int i = 0; i < 3; ++i)
        punkte.Geparkt();
    EXPECT_EQ(label().text(), "30");
    EXPECT_EQ(punkte.GetStand(), 30);

    const TPunkte weiter(155, label());
    EXPECT_EQ(label().text(), "155");
    EXPECT_EQ(weiter.GetStand(), 155);
}

// The bonus is minutes * 60 + seconds; label and the caller's variable get the new total, also for 0 : 00.
TEST_F(PunkteTest, ZeitbonusAddsTheSecondsLeftAndWritesTheTotalBack)
{
    struct Case {
        int start;
        int geparkt;
        int minuten;
        int sekunden;
        int total;
    };
    const Case cases[] = {
        {0, 3, 2, 5, 155}, {0, 0, 3, 0, 180}, {40, 0, 0, 0, 40}, {120, 2, 0, 59, 199}, {500, 1, 1, 0, 570},
    };
    for (const Case& c : cases) {
        TPunkte punkte(c.start, label());
        for (int i = 0; i < c.geparkt; ++i)
            punkte.Geparkt();
        label().setText("x");
        int punktestand = -1;
        punkte.Zeitbonus(c.minuten, c.sekunden, punktestand);
        EXPECT_EQ(punkte.GetStand(), c.total) << "start " << c.start;
        EXPECT_EQ(punktestand, c.total) << "start " << c.start;
        EXPECT_EQ(label().text(), QString::number(c.total)) << "start " << c.start;
    }
}

// Points for parked cars stay in the counter; only the time bonus passes the score on.
TEST_F(PunkteTest, GeparktLeavesTheCallersScoreAlone)
{
    int punktestand = 50;
    TPunkte punkte(punktestand, label());
    punkte.Geparkt();
    punkte.Geparkt();
    EXPECT_EQ(punktestand, 50);
    EXPECT_EQ(punkte.GetStand(), 70);
    EXPECT_EQ(label().text(), "70");
}

// Create on a used counter starts it again from the given score.
TEST_F(PunkteTest, CreateAgainStartsFromTheGivenScore)
{
    TPunkte punkte(10, label());
    punkte.Geparkt();
    punkte.Create(7, label());
    EXPECT_EQ(punkte.GetStand(), 7);
    EXPECT_EQ(label().text(), "7");
}
