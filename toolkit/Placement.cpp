// Where a top-level window goes on its monitor.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Placement.h"

#include "toolkit/Scale.h"

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

// The start of a span of the given length along one axis: as wanted, else pulled back into the area,
// the low edge winning when the span is longer than the area.
int fitAxis(int wanted, int length, int areaStart, int areaLength)
{
    const int lastStart = areaStart + areaLength - length;
    return std::max(areaStart, std::min(wanted, lastStart));
}

} // namespace

QPoint placeOnScreen(QPoint place, QSize outer, const QRect& available)
{
    if (available.isEmpty())
        return place;
    return {fitAxis(place.x(), outer.width(), available.left(), available.width()),
            fitAxis(place.y(), outer.height(), available.top(), available.height())};
}

QPoint placeOwned(QPoint place, QSize outer, QPoint ownerMoved, const QRect& available)
{
    return placeOnScreen(place + ownerMoved, outer, available);
}

int scaledStart(int wanted, int lowest, int highest, double scale)
{
    const auto lands = [scale](int c) { return static_cast<int>(std::lround(c * scale)); };
    const int near = static_cast<int>(std::floor(wanted / scale));
    int best = near;
    bool found = false;
    for (const int c : {near - 1, near, near + 1, near + 2}) {
        const int at = lands(c);
        if (at < lowest || at > highest)
            continue;
        if (!found || std::abs(at - wanted) < std::abs(lands(best) - wanted))
            best = c;
        found = true;
    }
    if (found)
        return best;
    int c = static_cast<int>(std::ceil(lowest / scale)) - 1;
    while (lands(c) < lowest)
        ++c;
    return c;
}

QMargins designedFrame(QSize outer, QSize client)
{
    if (outer.isEmpty())
        return {};
    const int side = std::max(0, (outer.width() - client.width()) / 2);
    const int top = std::max(0, outer.height() - client.height() - side);
    return {side, top, side, side};
}

QRect inDevicePixels(const QRect& r, double scale)
{
    const int left = deviceLength(r.left(), scale);
    const int top = deviceLength(r.top(), scale);
    return {left, top, deviceLength(r.left() + r.width(), scale) - left,
            deviceLength(r.top() + r.height(), scale) - top};
}

QMargins inDevicePixels(const QMargins& m, double scale)
{
    return {deviceLength(m.left(), scale), deviceLength(m.top(), scale), deviceLength(m.right(), scale),
            deviceLength(m.bottom(), scale)};
}

Placed placeWindow(const PlacementAsked& asked)
{
    const double scale = asked.scale;
    const QMargins& frame = asked.frame;
    const QRect& area = asked.available;
    const QSize client(deviceLength(asked.client.width(), scale), deviceLength(asked.client.height(), scale));
    const QPoint origin = asked.monitor.topLeft();
    const QPoint wanted = origin + QPoint(deviceLength(asked.place.x(), scale), deviceLength(asked.place.y(), scale));
    // Beyond the far edges, what a window manager that puts its frame at the place asked adds there.
    const QSize beyond = asked.frameKnown ? QSize(0, 0) : QSize(frame.left(), frame.top());
    const QPoint outer = placeOwned(wanted, client.grownBy(frame) + beyond, asked.ownerMoved, area);
    // The client area's place: the frame goes around it, so that the outer corner lands where it is wanted and the
    // far edges stay within the area. Qt puts coordinate c of a window on a monitor at device pixel
    // origin + round((c - origin) * scale).
    const QPoint inner = outer + QPoint(frame.left(), frame.top());
    QPoint lowest = inner, highest = inner;
    if (!area.isEmpty()) {
        lowest = area.topLeft() + QPoint(frame.left(), frame.top());
        highest = QPoint(std::max(lowest.x(), area.right() + 1 - frame.right() - beyond.width() - client.width()),
                         std::max(lowest.y(), area.bottom() + 1 - frame.bottom() - beyond.height() - client.height()));
    }
    const auto start = [scale](int at, int low, int high, int from) {
        return from + scaledStart(at - from, low - from, high - from, scale);
    };
    const QPoint corner(start(inner.x(), lowest.x(), highest.x(), origin.x()),
                        start(inner.y(), lowest.y(), highest.y(), origin.y()));
    return {QRect(corner, asked.client), outer - wanted};
}

} // namespace tk
