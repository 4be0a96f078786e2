// Tests of the figures: sizes, colour depths, white backgrounds, the mirrored second car, the walker's sun.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/Figures.h"
#include "picgen/PlayerCar.h"

#include "SpriteChecks.h"

#include <gtest/gtest.h>

using namespace picgen;

TEST(Figures, SizesDepthsAndWhiteBackgrounds)
{
    struct Case {
        const char* name;
        QImage image;
        QSize size;
        bool palette;
    };
    const Case cases[] = {
        {"player car", drawPlayerCar(), {30, 30}, true},
        {"Harry", drawHarry(), {30, 30}, false},
        {"Oma", drawOma(), {30, 30}, false},
        {"walker", drawWalker(), {30, 30}, false},
        {"Harry's car", drawHarrysCar(false), {30, 20}, true},
        {"Harry's second car", drawHarrysCar(true), {30, 20}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.image.size(), c.size) << c.name;
        EXPECT_EQ(c.image.format() == QImage::Format_Indexed8, c.palette) << c.name;
        EXPECT_TRUE(sprite_checks::isPureWhite(c.image, 0, c.image.height() - 1)) << c.name << ": bottom-left pixel";
        EXPECT_EQ(sprite_checks::whiteInsideDrawing(c.image), 0) << c.name;
        // Most of the picture stays background, but there is a figure on it.
        EXPECT_GT(sprite_checks::visiblePixels(c.image), c.size.width() * c.size.height() / 5) << c.name;
    }
}

TEST(Figures, SecondCarIsTheFirstMirroredLeftToRight)
{
    const QImage first = drawHarrysCar(false);
    const QImage second = drawHarrysCar(true);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            EXPECT_EQ(second.pixel(x, y), first.pixel(first.width() - 1 - x, y)) << x << "," << y;
}

// The walker's red sun reads as a sun at play size: a filled round disc, not a cross, with rays on
// every side of it.
TEST(Figures, WalkersSunIsARoundDiscWithRaysAround)
{
    const QImage walker = drawWalker();
    const auto red = [](QRgb c) { return qRed(c) >= 200 && qGreen(c) < 100 && qBlue(c) < 100; };
    const auto ray = [](QRgb c) { return qRed(c) >= 200 && qGreen(c) >= 100 && qGreen(c) < 140 && qBlue(c) < 60; };
    QRect disc;
    int discPixels = 0;
    for (int y = 0; y < walker.height(); ++y)
        for (int x = 0; x < walker.width(); ++x)
            if (red(walker.pixel(x, y))) {
                disc |= QRect(x, y, 1, 1);
                ++discPixels;
            }
    ASSERT_FALSE(disc.isEmpty());
    EXPECT_EQ(disc.width(), disc.height());
    EXPECT_GE(disc.width(), 5);
    // A cross of the same size would fill little more than half its square.
    EXPECT_GE(discPixels * 10, disc.width() * disc.height() * 8);
    int above = 0, below = 0, left = 0, right = 0;
    for (int y = 0; y < walker.height(); ++y)
        for (int x = 0; x < walker.width(); ++x)
            if (ray(walker.pixel(x, y))) {
                EXPECT_FALSE(disc.contains(x, y)) << x << "," << y;
                above += y < disc.top();
                below += y > disc.bottom();
                left += x < disc.left();
                right += x > disc.right();
            }
    EXPECT_GT(above, 0);
    EXPECT_GT(below, 0);
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
}
