// The monitor the game's windows open on, and the part of it that panels leave free.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Monitors.h"

#include <algorithm>

namespace tk {

const Monitor* monitorToOpenOn(std::span<const Monitor> monitors)
{
    const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
    if (primary != monitors.end())
        return &*primary;
    return monitors.empty() ? nullptr : &monitors.front();
}

QRect freeArea(const QRect& monitor, const std::optional<QRect>& workArea)
{
    if (!workArea)
        return monitor;
    const QRect within = monitor & *workArea;
    return within.isEmpty() ? monitor : within;
}

} // namespace tk
