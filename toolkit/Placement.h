// Where a top-level window goes on the screen: at its fixed place, or moved just enough to lie on the screen.
// Places, sizes and areas are in one unit, the screen's device pixels, so that no rounding puts a frame's
// edge past the screen's.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

} // namespace tk
