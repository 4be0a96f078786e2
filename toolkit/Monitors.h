// The monitor the game's windows open on, and the part of it that panels leave free.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <optional>
#include <span>

namespace tk {

// One monitor of an X screen as RandR tells it, in device pixels of the screen.
struct Monitor {
    QRect geometry;
    bool primary = false;
};

// The monitor the windows open on: the desktop's primary monitor, where it puts its panel and new windows and
// whose top-left corner the windows' fixed places are measured from; without one, the first RandR names;
// nullptr for none.
const Monitor* monitorToOpenOn(std::span<const Monitor> monitors);

// The part of a monitor free of panels: where the desktop tells a work area (_NET_WORKAREA, one rectangle over
// all monitors), the part of the monitor within it; the whole monitor where the work area leaves none of it
// or none is told.
QRect freeArea(const QRect& monitor, const std::optional<QRect>& workArea);

} // namespace tk
