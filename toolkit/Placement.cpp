// Where a top-level window goes on the screen.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Placement.h"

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

} // namespace tk
