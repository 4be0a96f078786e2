// Tests of the car pictures: size, white background, the headings as exact turns of one drawing.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/Cars.h"

#include "SpriteChecks.h"

#include <gtest/gtest.h>

using namespace picgen;
using sprite_checks::whiteInsideDrawing;

namespace {

constexpr int kLast = kCarSize - 1;

struct Turn {
    Heading heading;
    const char* letter;
    // The pixel of the upward picture that lands at (x, y) in this heading.
    QPoint (*source)(int x, int y);
};

// Each function maps backwards, from a pixel of the turned picture to its source. For Right, the
// last column (kLast, y) reads (y, 0), the top row of the upward picture, so the nose points
// right; for Left, column 0 reads that same row. The lambdas capture nothing, which lets them
// convert to plain function pointers.
constexpr Turn kTurns[] = {
    {Heading::Up, "O", [](int x, int y) { return QPoint(x, y); }},
    {Heading::Right, "R", [](int x, int y) { return QPoint(y, kLast - x); }},
    {Heading::Down, "U", [](int x, int y) { return QPoint(kLast - x, kLast - y); }},
    {Heading::Left, "L", [](int x, int y) { return QPoint(kLast - y, x); }},
};

// The smallest rectangle holding every pixel that is not pure white.
QRect drawnArea(const QImage& image)
{
    // A default QRect is null, and uniting it with a rectangle gives just that rectangle, so the
    // first drawn pixel sets the area. An all-white picture returns the null rectangle.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!sprite_checks::isPureWhite(image, x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

TEST(Cars, EveryPictureIs30By30OnWhiteWithNoWhiteInTheDrawing)
{
    for (std::size_t model = 0; model < kCarModels.size(); ++model)
        for (const Turn& turn : kTurns) {
            const QImage car = drawCar(model, turn.heading);
            const std::string name = std::string(turn.letter) + "_" + std::string(kCarModels[model]);
            ASSERT_EQ(car.size(), QSize(kCarSize, kCarSize)) << name;
            // whiteInsideDrawing starts its fill at this corner. Were the corner not white, the
            // fill would reach nothing and every white pixel would count as stray.
            EXPECT_TRUE(sprite_checks::isPureWhite(car, 0, kLast)) << name << ": bottom-left pixel";
            EXPECT_EQ(whiteInsideDrawing(car), 0) << name;
        }
}

TEST(Cars, HeadingsAreExactQuarterTurnsOfTheUpwardPicture)
{
    for (std::size_t model = 0; model < kCarModels.size(); ++model) {
        const QImage up = drawCar(model, Heading::Up);
        // Heading::Up is included, so its entry compares two separate drawings of the same model
        // and shows that drawing is repeatable.
        for (const Turn& turn : kTurns) {
            const QImage car = drawCar(model, turn.heading);
            // Mismatches are counted so that a wrong turn gives one failure per picture instead of
            // one per pixel.
            int wrong = 0;
            for (int y = 0; y < kCarSize; ++y)
                for (int x = 0; x < kCarSize; ++x)
                    wrong += car.pixel(x, y) == up.pixel(turn.source(x, y)) ? 0 : 1;
            EXPECT_EQ(wrong, 0) << turn.letter << "_" << kCarModels[model];
        }
    }
}

// Facing up: longer than wide, the headlamps in the upper half.
TEST(Cars, UpwardPictureHasTheNoseAtTheTop)
{
    for (std::size_t model = 0; model < kCarModels.size(); ++model) {
        const QImage up = drawCar(model, Heading::Up);
        const QRect area = drawnArea(up);
        EXPECT_GT(area.height(), area.width()) << kCarModels[model];
        int lamps = 0;
        for (int y = 0; y < kCarSize; ++y)
            for (int x = 0; x < kCarSize; ++x)
                if (up.pixel(x, y) == kHeadlamp) {
                    ++lamps;
                    EXPECT_LT(y, kCarSize / 2) << kCarModels[model] << " lamp at " << x << "," << y;
                }
        // Without this, a picture with no kHeadlamp pixel would pass, because the position check
        // above would never run.
        EXPECT_GT(lamps, 0) << kCarModels[model];
    }
}

TEST(Cars, ModelsAreDrawnDifferently)
{
    for (std::size_t a = 0; a < kCarModels.size(); ++a)
        for (std::size_t b = a + 1; b < kCarModels.size(); ++b)
            EXPECT_NE(drawCar(a, Heading::Up), drawCar(b, Heading::Up)) << kCarModels[a] << " and " << kCarModels[b];
}

// kCarModels.size() is the first index past the last model, the tightest case for the range check.
TEST(Cars, UnknownModelIsRefused) { EXPECT_THROW(drawCar(kCarModels.size(), Heading::Up), std::out_of_range); }
