// Tests of the game-over picture: its size, and lettering that stays readable beside the highscore window.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/GameOver.h"

#include <QRect>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The test's own oracle of where the highscore window covers the picture as it opens at its fixed place.
// The game window's outer corner is at 310,176, the highscore window's at 516,281 with an outer size of
// 354 x 298; the game window's client area starts 0 to 4 pixels right and 0 to 26 pixels down of its
// corner (no frame up to the designed one), and the picture lies at (0, -9) in it, so 9 rows are hidden.
QRect coveredByTheHighscoreWindow()
{
    const QRect lowest(516 - 310, 281 - 176 + 9, 354, 298); // no frame
    const QRect highest = lowest.translated(-4, -26);       // the designed frame
    return lowest.united(highest);
}

constexpr int kHiddenRows = 9;

// Lettering is bright; the night sky and the letters' shadow are dark.
bool bright(QRgb pixel) { return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) >= 150; }

TEST(GameOver, SizeAndAnOpaqueNightSky)
{
    const QImage picture = picgen::drawGameOver();
    EXPECT_EQ(picture.size(), QSize(801, 537));
    EXPECT_FALSE(picture.hasAlphaChannel());
    EXPECT_FALSE(bright(picture.pixel(0, picture.height() - 1)));
    EXPECT_FALSE(bright(picture.pixel(400, 250))); // the middle, behind the highscore window, is sky
}

TEST(GameOver, LetteringStandsBesideTheHighscoreWindowOnBothSides)
{
    const QImage picture = picgen::drawGameOver();
    const QRect covered = coveredByTheHighscoreWindow();
    constexpr QRgb kTitleTop = qRgb(255, 236, 96);  // the top row of the title's letters
    constexpr QRgb kSubtitle = qRgb(196, 186, 236); // the line of text
    int covering = 0, hidden = 0;
    int left = 0, right = 0;
    int titleLeft = 0, titleRight = 0, subtitleLeft = 0, subtitleRight = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (!bright(pixel))
                continue;
            covering += covered.contains(x, y);
            hidden += y < kHiddenRows;
            const bool onTheLeft = x < covered.left();
            (onTheLeft ? left : right) += 1;
            if ((pixel & 0xffffff) == (kTitleTop & 0xffffff))
                (onTheLeft ? titleLeft : titleRight) += 1;
            if ((pixel & 0xffffff) == (kSubtitle & 0xffffff))
                (onTheLeft ? subtitleLeft : subtitleRight) += 1;
        }
    EXPECT_EQ(covering, 0) << "lettering behind the highscore window";
    EXPECT_EQ(hidden, 0) << "lettering in the rows above the window's client area";
    // Big letters on both sides: "GAME" to the left, "OVER" to the right, each with its part of the line.
    EXPECT_GT(left, 3000);
    EXPECT_GT(right, 3000);
    EXPECT_GT(titleLeft, 0);
    EXPECT_GT(titleRight, 0);
    EXPECT_GT(subtitleLeft, 300);
    EXPECT_GT(subtitleRight, 300);
}

} // namespace
