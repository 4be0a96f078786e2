// Where a top-level window goes on its monitor: at its fixed place, or moved just enough to lie on the monitor's
// free area with its frame. The arithmetic is in one unit, the screen's device pixels, so that no rounding puts a
// frame's edge past the screen's; what comes out is the window's geometry in Qt's scaled pixels.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace tk {

// The outer top-left corner for a window of the given outer size (frame and title bar included) that wants
// to stand at place. It stays there when the window fits wholly into available (the screen without panels
// and docks); otherwise it moves only as far as needed to lie inside. A window larger than the area, along
// either axis, is put at the area's edge on that axis, so its top-left corner and title bar stay reachable.
QPoint placeOnScreen(QPoint place, QSize outer, const QRect& available);

// The same for an owned window, such as the highscore window: first moved by as much as its owner was moved
// from its own fixed place to fit (ownerMoved), so the two stand to each other as designed, then kept on
// the screen.
QPoint placeOwned(QPoint place, QSize outer, QPoint ownerMoved, const QRect& available);

// The window coordinate (in Qt's scaled pixels) for a start in device pixels along one axis, where Qt puts
// coordinate c at device pixel round(c * scale) and not every device pixel is such a start: the one that
// lands nearest to `wanted` within [lowest, highest], else the first that lands at `lowest` or after it.
int scaledStart(int wanted, int lowest, int highest, double scale);

// The frame implied by a designed outer size around the client area: even sides, the rest on top. An empty
// outer size implies none.
QMargins designedFrame(QSize outer, QSize client);

// Qt's scaled pixels in device pixels at a scale, each edge where Qt puts it.
QRect inDevicePixels(const QRect& r, double scale);
QMargins inDevicePixels(const QMargins& m, double scale);

// What a window's place is worked out from. The designed place and size are in the window's own pixels, which
// Qt scales; the rest is in device pixels.
struct PlacementAsked {
    QPoint place;           // the designed outer top-left corner, measured from the monitor's top-left corner
    QSize client;           // the client area's designed size
    double scale = 1;       // device pixels per pixel of the window
    QMargins frame;         // the frame the window manager puts around the client area
    QRect monitor;          // the monitor the window opens on
    QRect available;        // its part free of panels; empty where nothing is known of it
    QPoint ownerMoved{};    // an owned window's owner's `moved`; nothing for a window of its own
    bool frameKnown = true; // false: the frame is only guessed, the window manager telling none
};

struct Placed {
    QRect geometry; // the client area in Qt's scaled pixels, as Qt's window geometry takes it
    QPoint moved;   // how far the outer corner went from the designed place (ownerMoved included) to fit
};

// The window at its designed place from the monitor's corner, moved by as much as its owner was, then just
// enough to lie on the free area with its frame (placeOwned); the client area's place is then the scaled start
// that lands there (scaledStart), its far edges within the free area where it fits. Where the frame is only
// guessed, the window manager may put its frame around the place asked for the client area (the static gravity
// Qt asks for) or at it (i3 does): the window is kept on the free area either way, the guessed frame's top and
// left taken once more beyond its far edges.
Placed placeWindow(const PlacementAsked& asked);

} // namespace tk
