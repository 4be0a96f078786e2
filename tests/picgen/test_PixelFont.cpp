// Tests of the pixel font: glyphs stay in their cells, text widths, unknown characters.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/PixelFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

using namespace picgen;

TEST(PixelFont, EveryDotLiesWithinTheTextWidthAndTheGlyphHeight)
{
    for (const std::string_view text : {"Aus-", "gang", "GAME OVER", "Das Spiel ist aus"}) {
        int dots = 0;
        // The callback runs once per dot, with x counted from the start of the whole text, not of
        // the glyph.
        forEachDot(text, [&](int x, int y) {
            ++dots;
            EXPECT_GE(x, 0) << text;
            EXPECT_LT(x, textWidth(text)) << text;
            EXPECT_GE(y, 0) << text;
            EXPECT_LT(y, kGlyphHeight) << text;
        });
        // If no dot were reported, the range checks in the callback would pass without running.
        EXPECT_GT(dots, 0) << text;
    }
}

TEST(PixelFont, GlyphsAreSpacedOneColumnApart)
{
    // The gap column lies only between glyphs: none after the last, and an empty text is 0 wide,
    // not -1.
    EXPECT_EQ(textWidth(""), 0);
    EXPECT_EQ(textWidth("A"), kGlyphWidth);
    EXPECT_EQ(textWidth("AA"), 2 * kGlyphWidth + 1);
    // The second glyph's dots are the first's moved by one advance.
    std::vector<std::pair<int, int>> first, second;
    forEachDot("A", [&](int x, int y) { first.emplace_back(x + kGlyphAdvance, y); });
    forEachDot("AA", [&](int x, int y) {
        if (x >= kGlyphAdvance)
            second.emplace_back(x, y);
    });
    // Comparing vectors also requires both glyphs to report their dots in the same order.
    EXPECT_EQ(first, second);
}

TEST(PixelFont, DescendersReachBelowTheBaseline)
{
    int lowestG = 0, lowestA = 0;
    forEachDot("g", [&](int, int y) { lowestG = std::max(lowestG, y); });
    forEachDot("a", [&](int, int y) { lowestA = std::max(lowestA, y); });
    // Rows count downwards from 0, so row 6 is the lowest that "a" reaches and a larger y lies
    // below the baseline.
    EXPECT_EQ(lowestA, 6);
    EXPECT_GT(lowestG, 6);
}

TEST(PixelFont, UnknownCharacterIsRefused)
{
    // The valid "A" comes first, so a check of the first character alone would not be enough.
    EXPECT_THROW(forEachDot("A#", [](int, int) {}), std::invalid_argument);
}
