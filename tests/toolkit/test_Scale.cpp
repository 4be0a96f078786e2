// The scale of the game's windows: as large as the desktop asks while the game window fits the free area.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Scale.h"

#include <gtest/gtest.h>

namespace {

TEST(Scale, TheLargestAtWhichTheWindowFitsWholeNumbersFirst)
{
    const QSize outer(811, 558); // the game window, frame and title bar included
    struct Case {
        const char* screen;
        double desktop;
        QSize available; // device pixels, panels taken off
        double expected;
    };
    const Case cases[] = {
        {"1920x1080, 40-pixel panel, 100 %", 1.0, {1920, 1040}, 1.0},
        {"1920x1080, 40-pixel panel, 125 %: rounds down to 1", 1.25, {1920, 1040}, 1.0},
        {"1920x1080, 40-pixel panel, 150 %: 2 is too tall", 1.5, {1920, 1040}, 1.5},
        {"1920x1080, no panel, 150 %: 2 needs 1116 rows", 1.5, {1920, 1080}, 1.5},
        {"1920x1080, 40-pixel panel, 175 %", 1.75, {1920, 1040}, 1.75},
        {"1920x1080, 40-pixel panel, 200 %: only 1 fits", 2.0, {1920, 1040}, 1.0},
        {"1920x1200, no panel, 200 %: 1116 rows fit", 2.0, {1920, 1200}, 2.0},
        {"2560x1440, 40-pixel panel, 150 %: rounds up to 2", 1.5, {2560, 1400}, 2.0},
        {"2560x1440, 40-pixel panel, 250 %: 3 too tall, 2.5 fits", 2.5, {2560, 1400}, 2.5},
        {"2560x1440, 60-pixel panel, 250 %: 3 and 2.5 too tall", 2.5, {2560, 1380}, 2.0},
        {"3840x2160, 48-pixel panel, 250 %: rounds up to 3", 2.5, {3840, 2112}, 3.0},
        {"3840x2160, 48-pixel panel, 400 %: 4 and 3 too tall", 4.0, {3840, 2112}, 3.0},
        {"3200x1800, side dock of 100, 200 %", 2.0, {3100, 1800}, 2.0},
        {"1366x768, 32-pixel panel, 100 %", 1.0, {1366, 736}, 1.0},
        {"800x600, smaller than the window: stays at 1", 1.0, {800, 600}, 1.0},
        {"1024x600 netbook at 150 %: stays at 1", 1.5, {1024, 576}, 1.0},
        {"exactly the window at 2", 2.0, {1622, 1116}, 2.0},
        {"one row short of the window at 2", 2.0, {1622, 1115}, 1.0},
        {"a desktop below 1 still draws at 1", 0.75, {1920, 1040}, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(tk::chooseScale(c.desktop, c.available, outer), c.expected) << c.screen;
}

} // namespace
