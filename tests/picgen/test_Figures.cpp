// Tests of the figures: sizes, colour depths, white backgrounds, the mirrored second car.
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
