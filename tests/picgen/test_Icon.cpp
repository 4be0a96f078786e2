// Tests of the icon: the four sizes enlarged pixel for pixel, transparent only at the rounded corners, the car on it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/Art.h"
#include "picgen/Icon.h"
#include "picgen/PlayerCar.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace picgen;

TEST(Icon, EachSizeIsThe32PixelIconEnlargedPixelForPixel)
{
    const QImage base = drawIcon(32);
    ASSERT_EQ(base.size(), QSize(32, 32));
    for (const int size : {32, 64, 128, 256}) { // the sizes the build asks for
        const QImage icon = drawIcon(size);
        ASSERT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
        const int block = size / 32;
        int differing = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                differing += icon.pixel(x, y) != base.pixel(x / block, y / block);
        EXPECT_EQ(differing, 0) << size << ": blurred or shifted";
    }
}

TEST(Icon, TransparentOnlyAtTheFourRoundedCorners)
{
    const QImage icon = drawIcon(32);
    struct Case {
        int x, y;
        bool transparent;
    };
    // Each corner loses three pixels in an L, such as (0,0), (1,0) and (0,1). Their neighbours
    // (2,0) and (1,1) must already be opaque.
    const Case cases[] = {{0, 0, true},   {1, 0, true},    {0, 1, true},    {2, 0, false},
                          {1, 1, false},  {31, 0, true},   {0, 31, true},   {31, 31, true},
                          {30, 31, true}, {29, 31, false}, {16, 16, false}, {0, 16, false}};
    for (const Case& c : cases)
        EXPECT_EQ(qAlpha(icon.pixel(c.x, c.y)) == 0, c.transparent) << c.x << "," << c.y;
    int transparent = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            transparent += qAlpha(icon.pixel(x, y)) == 0;
    // The table above samples only some pixels; this total catches a hole anywhere else, which
    // would make it 13.
    EXPECT_EQ(transparent, 4 * 3) << "holes inside the bay";
}

TEST(Icon, ShowsThePlayersCarWithoutItsWhiteBackground)
{
    const QImage icon = drawIcon(32);
    const QImage car = drawPlayerCar();
    int carPixels = 0;
    for (int y = 0; y < car.height(); ++y) {
        for (int x = 0; x < car.width(); ++x) {
            // The car sits one pixel in from the icon's left and top edges, hence the + 1.
            const QRgb drawn = icon.pixel(x + 1, y + 1);
            if (car.pixel(x, y) == kBackground) {
                EXPECT_NE(drawn, kBackground) << x << "," << y;
            } else {
                EXPECT_EQ(drawn, car.pixel(x, y)) << x << "," << y;
                ++carPixels;
            }
        }
    }
    // Without this, an all-background car would pass, as the equality branch would never run.
    EXPECT_GT(carPixels, 200);
}

TEST(Icon, RefusesSizesThatAreNotMultiplesOf32)
{
    // 0 and -32 leave no remainder when divided by 32, so a remainder check alone would let them
    // through.
    for (const int size : {0, -32, 48, 100})
        EXPECT_THROW(drawIcon(size), std::invalid_argument) << size;
}
