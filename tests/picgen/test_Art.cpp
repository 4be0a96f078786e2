// Tests of the pixel-art helpers: drawing from keys, exact quarter turns, palette images.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/Art.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

using namespace picgen;

namespace {

// Both inks are opaque, since qRgb sets alpha to 255, so the pixel comparisons below cover alpha
// too. Neither '.' nor 'x' has an entry: the dot must come out as kBackground without one, and 'x'
// serves as the unknown key.
constexpr std::array kInks{Ink{'r', qRgb(200, 0, 0)}, Ink{'b', qRgb(0, 0, 200)}};

} // namespace

TEST(Art, KeysBecomeTheirColoursAndDotsTheBackground)
{
    constexpr std::array<std::string_view, 2> rows{"r.b", "bbr"};
    const QImage image = fromArt(rows, kInks);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(200, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), kBackground);
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 200));
    EXPECT_EQ(image.pixel(2, 1), qRgb(200, 0, 0));
}

TEST(Art, MirroredRowsGiveTheLeftHalfAndItsMirrorImage)
{
    constexpr std::array<std::string_view, 1> rows{"rb."};
    // The row "rb." should come out as "rb..br", so column 0 pairs with 5, 1 with 4 and 2 with 3.
    const QImage image = fromArt(rows, kInks, true);
    ASSERT_EQ(image.width(), 6);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(image.pixel(x, 0), image.pixel(5 - x, 0)) << "column " << x;
    // Symmetry alone would also hold for ".brrb."; this pins the drawn half to the left.
    EXPECT_EQ(image.pixel(0, 0), qRgb(200, 0, 0));
}

TEST(Art, UnknownKeysAndRaggedRowsAreRefused)
{
    constexpr std::array<std::string_view, 1> unknown{"rx"};
    EXPECT_THROW(fromArt(unknown, kInks), std::invalid_argument);
    // Both keys are known here, so only the unequal row lengths, 2 and 1, can cause the throw.
    constexpr std::array<std::string_view, 2> ragged{"rr", "r"};
    EXPECT_THROW(fromArt(ragged, kInks), std::invalid_argument);
}

TEST(Art, QuarterTurnMovesTheTopLeftCornerToTheTopRight)
{
    constexpr std::array<std::string_view, 2> rows{"r..", "..."}; // 3 wide, 2 high
    const QImage turned = turnedClockwise(fromArt(rows, kInks));
    ASSERT_EQ(turned.size(), QSize(2, 3));
    // A clockwise turn takes (x, y) to (height - 1 - y, x), so with height 2 the corner (0, 0)
    // lands at (1, 0). A turn the other way would put it at (0, 2).
    EXPECT_EQ(turned.pixel(1, 0), qRgb(200, 0, 0));
    EXPECT_EQ(turned.pixel(0, 0), kBackground);
}

TEST(Art, FourQuarterTurnsGiveThePictureBack)
{
    // The pattern differs from its own half turn, so a helper that turned by some other angle is
    // less likely to slip through.
    constexpr std::array<std::string_view, 3> rows{"rb.", ".br", "r.b"};
    const QImage image = fromArt(rows, kInks);
    EXPECT_EQ(turnedClockwise(turnedClockwise(turnedClockwise(turnedClockwise(image)))), image);
}

TEST(Art, PaletteImageKeepsEveryPixelInAFullPalette)
{
    constexpr std::array<std::string_view, 2> rows{"r.b", "bb."};
    const QImage image = fromArt(rows, kInks);
    const QImage indexed = toIndexed8(image);
    EXPECT_EQ(indexed.format(), QImage::Format_Indexed8);
    EXPECT_EQ(indexed.colorCount(), 256);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(indexed.pixel(x, y), image.pixel(x, y)) << x << "," << y;
}
