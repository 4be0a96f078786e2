// Where a window goes on the screen: its fixed place when it fits, else moved just enough to lie inside.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Placement.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    QPoint place;
    QSize outer;
    QRect available;
    QPoint expected;
};

// The game window wants 310,176 at 811 x 558, the highscore window 516,281 at 354 x 298.
constexpr QSize kGame{811, 558};
constexpr QSize kHighscore{354, 298};

TEST(Placement, FixedPlaceWhenItFitsElseMovedOnlyAsFarAsNeeded)
{
    const Case cases[] = {
        {"game window on 1920 x 1080", {310, 176}, kGame, {0, 0, 1920, 1080}, {310, 176}},
        {"game window on 1280 x 720: up only", {310, 176}, kGame, {0, 0, 1280, 720}, {310, 162}},
        {"the same with a panel of 40 at the bottom", {310, 176}, kGame, {0, 0, 1280, 680}, {310, 122}},
        {"the same with a panel of 40 at the top", {310, 176}, kGame, {0, 40, 1280, 680}, {310, 162}},
        {"game window on 1024 x 600: left and up", {310, 176}, kGame, {0, 0, 1024, 600}, {213, 42}},
        {"game window exactly fitting stays", {469, 162}, kGame, {0, 0, 1280, 720}, {469, 162}},
        {"game window taller than 960 x 540 (200 %): top edge", {310, 176}, kGame, {0, 0, 960, 540}, {149, 0}},
        {"game window larger than 640 x 480 both ways", {310, 176}, kGame, {0, 0, 640, 480}, {0, 0}},
        {"larger than an area off the origin: its top-left", {310, 176}, kGame, {100, 50, 640, 480}, {100, 50}},
        {"highscore window on 1280 x 720 stays", {516, 281}, kHighscore, {0, 0, 1280, 720}, {516, 281}},
        {"highscore window at 200 %: up only", {516, 281}, kHighscore, {0, 0, 960, 540}, {516, 242}},
        {"highscore window on 800 x 480: left and up", {516, 281}, kHighscore, {0, 0, 800, 480}, {446, 182}},
        {"a dock on the left pushes it right", {20, 100}, kHighscore, {64, 0, 1216, 720}, {64, 100}},
        {"above and left of the area: pulled in", {-50, -20}, kHighscore, {0, 0, 1280, 720}, {0, 0}},
        {"no area known: fixed place", {310, 176}, kGame, {}, {310, 176}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tk::placeOnScreen(c.place, c.outer, c.available), c.expected);
    }
}

} // namespace
