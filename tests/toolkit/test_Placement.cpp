// Where a window goes on its monitor: its fixed place when it fits, else moved just enough to lie inside with its
// frame, and the geometry in Qt's pixels that puts it there.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Placement.h"
#include "toolkit/Scale.h"

#include <cmath>
#include <vector>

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

// The highscore window stands to the game window as designed (206, 105 from its corner) wherever the game
// window had to move to fit; then it is still kept on the screen. Frames as openbox draws them (805 x 553).
TEST(Placement, AnOwnedWindowMovesByAsMuchAsItsOwnerThenStaysOnTheScreen)
{
    struct OwnedCase {
        const char* what;
        QSize gameOuter;
        QRect available;
        QPoint game;
        QPoint highscore;
    };
    const OwnedCase cases[] = {
        {"1920 x 1080: neither moves", {805, 553}, {0, 0, 1920, 1080}, {310, 176}, {516, 281}},
        {"1024 x 768: both go 91 left", {805, 553}, {0, 0, 1024, 768}, {219, 176}, {425, 281}},
        {"1280 x 720: both go 9 up", {805, 553}, {0, 0, 1280, 720}, {310, 167}, {516, 272}},
        {"the designed frame on 1280 x 720: both go 14 up", kGame, {0, 0, 1280, 720}, {310, 162}, {516, 267}},
        {"960 x 540: the game window at the top edge", kGame, {0, 0, 960, 540}, {149, 0}, {355, 105}},
    };
    for (const OwnedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint game = tk::placeOnScreen({310, 176}, c.gameOuter, c.available);
        EXPECT_EQ(game, c.game);
        const QPoint highscore = tk::placeOwned({516, 281}, kHighscore, game - QPoint(310, 176), c.available);
        EXPECT_EQ(highscore, c.highscore);
        EXPECT_EQ(highscore - game, QPoint(206, 105)); // as they stand on a large screen
    }
    // Moved with its owner past the screen's edge, it is pulled back inside: here 300 left would put it at -50.
    EXPECT_EQ(tk::placeOwned({250, 100}, kHighscore, {-300, 0}, {0, 0, 1280, 720}), QPoint(0, 100));
    // Its owner moved down, it moves down too, but no further than the screen allows.
    EXPECT_EQ(tk::placeOwned({516, 281}, kHighscore, {0, 200}, {0, 0, 1280, 720}), QPoint(516, 422));
}

} // namespace

namespace {

// Qt puts a window coordinate c at device pixel round(c * scale): the start that lands nearest to the wanted
// device pixel within the allowed span, so that no edge of the window lands past the screen's by rounding.
TEST(Placement, TheScaledStartLandsNearestToTheWantedDevicePixelWithinTheSpan)
{
    struct StartCase {
        const char* what;
        int wanted, lowest, highest;
        double scale;
        int expected;
    };
    const StartCase cases[] = {
        {"unscaled: as wanted", 5, 0, 10, 1, 5},
        {"125 %: 311 lands at 389", 389, 0, 2000, 1.25, 311},
        {"150 %: 189 lands at 284", 284, 0, 2000, 1.5, 189},
        {"150 %: pixel 1 cannot be reached, 0 is as near as 2", 1, 0, 10, 1.5, 0},
        {"125 %: 7 cannot be reached and 8 is past the span: 5 lands at 6", 7, 0, 7, 1.25, 5},
        {"150 % on 1080 rows, 792 high with a bottom frame of 5: not 284 but 282", 284, 0, 283, 1.5, 188},
        {"no start lands within the span: the first after its low end", 4, 4, 4, 1.5, 3},
        {"200 %: odd pixels cannot be reached, the span's edge can", 301, 300, 301, 2, 150},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tk::scaledStart(c.wanted, c.lowest, c.highest, c.scale), c.expected);
    }
}

} // namespace

namespace {

// Qt's rule for where a window's coordinate lands on its monitor: at origin + round((c - origin) * scale).
int landsAt(int c, int origin, double scale) { return origin + static_cast<int>(std::lround((c - origin) * scale)); }

// The whole placement of a window on its monitor, worked out by hand: the designed place from the monitor's corner
// in device pixels, moved as its owner was and then just enough to fit with its frame, and the client area's
// geometry in Qt's pixels that lands there. The frames are openbox's (1, 20, 1, 1) or the designed one; the device
// places of the 75 %, 175 % and two-monitor cases are those the real-window check measures under openbox.
TEST(Placement, TheWindowOnItsMonitorWithItsFrameAndItsGeometryInQtsPixels)
{
    const QMargins openbox(1, 20, 1, 1);
    const QSize game(803, 528), highscore(346, 270);
    struct WindowCase {
        const char* what;
        tk::PlacementAsked asked;
        QRect geometry; // in Qt's pixels
        QPoint moved;   // in device pixels
    };
    const WindowCase cases[] = {
        {"100 % on 1920 x 1080: at its place",
         {{310, 176}, game, 1, openbox, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
         {{311, 196}, game},
         {0, 0}},
        {"100 % on 1024 x 768: 91 left",
         {{310, 176}, game, 1, openbox, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
         {{220, 196}, game},
         {-91, 0}},
        {"75 % on 800 x 600: 233 + 604 is past 800, so 196; the client at 197, which 262 lands on",
         {{310, 176}, game, 0.75, openbox, {0, 0, 800, 600}, {0, 0, 800, 600}},
         {{262, 202}, game},
         {-37, 0}},
        {"the highscore window beside it: 387 - 37, 211; the client at 351, 231",
         {{516, 281}, highscore, 0.75, openbox, {0, 0, 800, 600}, {0, 0, 800, 600}, {-37, 0}},
         {{468, 308}, highscore},
         {-37, 0}},
        {"175 % on the right of two monitors: from its corner 1280, 0; pulled to 1793, 135, the client at 1793, 154 "
         "as 293 and 88 land (1794 and 155 cannot be reached)",
         {{310, 176}, game, 1.75, openbox, {1280, 0, 1920, 1080}, {1280, 0, 1920, 1080}},
         {{1280 + 293, 88}, game},
         {-30, -173}},
        {"its highscore window: 2183 - 30, 492 - 173, the client at 2153, 338",
         {{516, 281}, highscore, 1.75, openbox, {1280, 0, 1920, 1080}, {1280, 0, 1920, 1080}, {-30, -173}},
         {{1280 + 499, 193}, highscore},
         {-30, -173}},
        {"125 % on 960 x 540, larger than the screen: its corner at the screen's, the client at 1, 20",
         {{310, 176}, game, 1.25, openbox, {0, 0, 960, 540}, {0, 0, 960, 540}},
         {{1, 16}, game},
         {-388, -220}},
        {"100 % above a panel of 40 at the top: within the work area",
         {{310, 176}, game, 1, {4, 26, 4, 4}, {0, 0, 1280, 720}, {0, 40, 1280, 680}},
         {{314, 188}, game},
         {0, -14}},
        {"i3 tells no frame, 175 % on 1920 x 1080: the designed frame guessed (7, 46, 7, 7) and its top and left "
         "kept free once more beyond the far edges, the client at 501, 103",
         {{310, 176}, game, 1.75, {7, 46, 7, 7}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {}, false},
         {{286, 59}, game},
         {-49, -251}},
        {"the same at 125 % on 1280 x 720, where that is more than the screen's rows: the client at 266, 33",
         {{310, 176}, game, 1.25, {5, 33, 5, 5}, {0, 0, 1280, 720}, {0, 0, 1280, 720}, {}, false},
         {{213, 26}, game},
         {-127, -220}},
        {"nothing known of the free area: the designed place, the frame around the client",
         {{310, 176}, game, 1, openbox, {}, {}},
         {{311, 196}, game},
         {0, 0}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        const tk::Placed placed = tk::placeWindow(c.asked);
        EXPECT_EQ(placed.geometry, c.geometry);
        EXPECT_EQ(placed.moved, c.moved);
        // Where Qt puts that geometry, with the frame around it, lies on the free area whenever the window fits it;
        // with a guessed frame also where a window manager puts that frame at the client's place instead.
        const double s = c.asked.scale;
        const QPoint origin = c.asked.monitor.topLeft();
        const QPoint left(landsAt(placed.geometry.x(), origin.x(), s), landsAt(placed.geometry.y(), origin.y(), s));
        const QRect client(
            left, QSize(tk::deviceLength(c.asked.client.width(), s), tk::deviceLength(c.asked.client.height(), s)));
        const QMargins& f = c.asked.frame;
        std::vector<QRect> outers{client.marginsAdded(f)};
        if (!c.asked.frameKnown)
            outers.push_back(client.translated(f.left(), f.top()).marginsAdded(f));
        const QRect& area = c.asked.available;
        const QRect both = outers.front().united(outers.back());
        if (!area.isEmpty() && both.width() <= area.width() && both.height() <= area.height()) {
            for (const QRect& outer : outers)
                EXPECT_TRUE(area.contains(outer)) << outer.x() << "," << outer.y();
        }
    }
}

// The frame a designed outer size implies, and Qt's rectangles and margins in device pixels.
TEST(Placement, TheDesignedFrameAndQtsPixelsInDevicePixels)
{
    EXPECT_EQ(tk::designedFrame({811, 558}, {803, 528}), QMargins(4, 26, 4, 4));
    EXPECT_EQ(tk::designedFrame({354, 298}, {346, 270}), QMargins(4, 24, 4, 4));
    EXPECT_EQ(tk::designedFrame({}, {803, 528}), QMargins());
    // Each edge where Qt puts it: 387.5 and 1391.25 round to 388 and 1391.
    EXPECT_EQ(tk::inDevicePixels(QRect(310, 176, 803, 528), 1.25), QRect(388, 220, 1003, 660));
    EXPECT_EQ(tk::inDevicePixels(QMargins(4, 26, 4, 4), 1.75), QMargins(7, 46, 7, 7));
}

} // namespace
