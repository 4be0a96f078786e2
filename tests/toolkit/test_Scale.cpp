// The scale of the game's windows: the largest up to the desktop's at which the game window fits the free area,
// and where the game window then stands.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Monitors.h"
#include "toolkit/Placement.h"
#include "toolkit/Scale.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The game window as designed (an oracle of its own): outer 811 x 558, frame and title bar included, at 310, 176.
constexpr QSize kOuter{811, 558};
constexpr QPoint kPlace{310, 176};
constexpr double kDesktops[] = {1, 1.25, 1.5, 1.75, 2, 2.5};

// For each screen, with and without a panel of 40 pixels at the bottom, the scale for each desktop scale above.
TEST(Scale, TheLargestStepUpToTheDesktopsAtWhichTheWindowFitsAndItsPlaceOnTheScreen)
{
    struct Case {
        QSize screen;
        int panel;
        double expected[std::size(kDesktops)];
    };
    const Case cases[] = {
        // 1.5 is 1217 pixels wide.
        {{1024, 768}, 0, {1, 1.25, 1.25, 1.25, 1.25, 1.25}},
        {{1024, 768}, 40, {1, 1.25, 1.25, 1.25, 1.25, 1.25}},
        // 1.25 is 698 rows high: it fits 720 rows, not 680.
        {{1280, 720}, 0, {1, 1.25, 1.25, 1.25, 1.25, 1.25}},
        {{1280, 720}, 40, {1, 1, 1, 1, 1, 1}},
        {{1366, 768}, 0, {1, 1.25, 1.25, 1.25, 1.25, 1.25}},
        {{1366, 768}, 40, {1, 1.25, 1.25, 1.25, 1.25, 1.25}},
        // 2 needs 1116 rows, 1.75 977.
        {{1920, 1080}, 0, {1, 1.25, 1.5, 1.75, 1.75, 1.75}},
        {{1920, 1080}, 40, {1, 1.25, 1.5, 1.75, 1.75, 1.75}},
        {{1920, 1200}, 40, {1, 1.25, 1.5, 1.75, 2, 2}},
        // 2.5 needs 1395 rows.
        {{2560, 1440}, 0, {1, 1.25, 1.5, 1.75, 2, 2.5}},
        {{2560, 1440}, 40, {1, 1.25, 1.5, 1.75, 2, 2.5}},
        {{3840, 2160}, 0, {1, 1.25, 1.5, 1.75, 2, 2.5}},
        {{3840, 2160}, 40, {1, 1.25, 1.5, 1.75, 2, 2.5}},
    };
    for (const Case& c : cases) {
        const QRect available(QPoint(0, 0), c.screen - QSize(0, c.panel));
        for (std::size_t i = 0; i < std::size(kDesktops); ++i) {
            SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height() << ", panel " << c.panel
                                            << ", desktop " << kDesktops[i]);
            const double scale = tk::chooseScale(kDesktops[i], available.size(), kOuter);
            EXPECT_DOUBLE_EQ(scale, c.expected[i]);
            // Whatever the case, the window at that scale lies wholly on the free area.
            const QSize outer(tk::deviceLength(kOuter.width(), scale), tk::deviceLength(kOuter.height(), scale));
            const QPoint wanted(tk::deviceLength(kPlace.x(), scale), tk::deviceLength(kPlace.y(), scale));
            EXPECT_TRUE(available.contains(QRect(tk::placeOnScreen(wanted, outer, available), outer)));
        }
    }
}

// Scale, outer size and place of the game window in device pixels, worked out by hand.
TEST(Scale, SizeAndPlaceInDevicePixels)
{
    struct Case {
        const char* what;
        double desktop;
        QRect available;
        double scale;
        QSize outer;
        QPoint place;
    };
    const Case cases[] = {
        {"125 % on 1920 x 1080: at its place", 1.25, {0, 0, 1920, 1080}, 1.25, {1014, 698}, {388, 220}},
        {"150 % on 1280 x 720: 1.25, moved left and up", 1.5, {0, 0, 1280, 720}, 1.25, {1014, 698}, {266, 22}},
        {"150 % on 1920 x 1080: up to the bottom edge", 1.5, {0, 0, 1920, 1080}, 1.5, {1217, 837}, {465, 243}},
        {"200 % on 1920 x 1080: 1.75", 2, {0, 0, 1920, 1080}, 1.75, {1419, 977}, {501, 103}},
        {"the same above a panel", 2, {0, 0, 1920, 1040}, 1.75, {1419, 977}, {501, 63}},
        {"250 % on 3840 x 2160 above a panel", 2.5, {0, 0, 3840, 2120}, 2.5, {2028, 1395}, {775, 440}},
        {"200 % on 1024 x 768: 1.25", 2, {0, 0, 1024, 768}, 1.25, {1014, 698}, {10, 70}},
        {"Xft.dpi 125: the desktop's own 1.3", 125.0 / 96, {0, 0, 1920, 1080}, 125.0 / 96, {1056, 727}, {404, 229}},
        {"a desktop below 1 still draws at 1", 0.75, {0, 0, 1920, 1040}, 1, {811, 558}, {310, 176}},
        {"800 x 600, too small at 1: below it", 1, {0, 0, 800, 600}, 0.75, {608, 419}, {192, 132}},
        {"exactly the window at 2", 2, {0, 0, 1622, 1116}, 2, {1622, 1116}, {0, 0}},
        {"one row short of the window at 2", 2, {0, 0, 1622, 1115}, 1.75, {1419, 977}, {203, 138}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double scale = tk::chooseScale(c.desktop, c.available.size(), kOuter);
        EXPECT_DOUBLE_EQ(scale, c.scale);
        const QSize outer(tk::deviceLength(kOuter.width(), scale), tk::deviceLength(kOuter.height(), scale));
        EXPECT_EQ(outer, c.outer);
        const QPoint wanted(tk::deviceLength(kPlace.x(), scale), tk::deviceLength(kPlace.y(), scale));
        EXPECT_EQ(tk::placeOnScreen(wanted, outer, c.available), c.place);
    }
}

// The monitor the window opens on, its free area and the scale, over monitors, work areas and desktop scales:
// the primary monitor (else the first), the part of it within the work area (the whole monitor where the work
// area leaves none of it), the largest step up to the desktop's at which the window fits there, below 1 too;
// and the window at that scale wholly on that monitor's free area.
TEST(Scale, TheMonitorTheWindowOpensOnItsFreeAreaAndTheScaleForIt)
{
    const QRect small(0, 0, 1280, 720), large(1280, 0, 1920, 1080);
    struct Case {
        const char* what;
        std::vector<tk::Monitor> monitors;
        std::optional<QRect> workArea;
        double desktop;
        QRect available;
        double scale;
    };
    const Case cases[] = {
        {"200 %, the large monitor primary: 175 % there", {{small}, {large, true}}, {}, 2, large, 1.75},
        {"200 %, the small one primary: 125 % there", {{small, true}, {large}}, {}, 2, small, 1.25},
        {"no primary: the first", {{small}, {large}}, {}, 2, small, 1.25},
        {"a panel of 40 over both: the large one within it",
         {{small}, {large, true}},
         QRect(0, 40, 3200, 1040),
         2,
         {1280, 40, 1920, 1040},
         1.75},
        {"a work area on the other monitor only: the whole monitor",
         {{small}, {large, true}},
         QRect(0, 0, 1280, 720),
         2,
         large,
         1.75},
        {"150 % on 1280 x 720 above a panel: 100 %",
         {{small, true}},
         QRect(0, 0, 1280, 680),
         1.5,
         {0, 0, 1280, 680},
         1},
        {"800 x 600 at 100 %: 75 %", {{{0, 0, 800, 600}}}, {}, 1, {0, 0, 800, 600}, 0.75},
        {"640 x 480 at 100 %: 75 %", {{{0, 0, 640, 480}}}, {}, 1, {0, 0, 640, 480}, 0.75},
        {"960 x 540 (XWayland at 200 % of 1080 rows): 75 %", {{{0, 0, 960, 540}}}, {}, 2, {0, 0, 960, 540}, 0.75},
        {"640 x 480 above a panel of 40: 75 %", {{{0, 0, 640, 480}}}, QRect(0, 0, 640, 440), 1, {0, 0, 640, 440}, 0.75},
        {"a monitor right of another, 125 %", {{small}, {{1280, 0, 1920, 1080}, true}}, {}, 1.25, large, 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const tk::Monitor* on = tk::monitorToOpenOn(c.monitors);
        ASSERT_NE(on, nullptr);
        const QRect available = tk::freeArea(on->geometry, c.workArea);
        EXPECT_EQ(available, c.available);
        const double scale = tk::chooseScale(c.desktop, available.size(), kOuter);
        EXPECT_DOUBLE_EQ(scale, c.scale);
        const QSize outer(tk::deviceLength(kOuter.width(), scale), tk::deviceLength(kOuter.height(), scale));
        const QPoint wanted =
            on->geometry.topLeft() + QPoint(tk::deviceLength(kPlace.x(), scale), tk::deviceLength(kPlace.y(), scale));
        EXPECT_TRUE(available.contains(QRect(tk::placeOnScreen(wanted, outer, available), outer)));
    }
    EXPECT_EQ(tk::monitorToOpenOn({}), nullptr);
}

} // namespace
