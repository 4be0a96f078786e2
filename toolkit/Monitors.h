// What an X server tells of the desktop the game's windows open on: the desktop's scale, the monitor they open
// on and the part of it that panels leave free.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QRect>
#include <cstdint>
#include <optional>
#include <span>

struct xcb_connection_t;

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

// What an X server tells of its desktop, in device pixels: the scale it asks for (Xft.dpi / 96, 1 without
// Xft.dpi), the monitor the windows open on (monitorToOpenOn over RandR's monitors, the whole screen without
// them) and its free part (freeArea with the first desktop's _NET_WORKAREA, as Qt reads it).
struct Desktop {
    double scale = 1;
    QRect screen;
    QRect available;
};

// Asks the X server on `c` for the desktop of the screen whose root window is `root`: three round trips.
Desktop askDesktop(xcb_connection_t* c, std::uint32_t root);

// The desktop's scale told by an X server's resources (RESOURCE_MANAGER's text, as libxcb-xrm reads it):
// Xft.dpi / 96, or 1 without it.
double scaleFromResources(const QByteArray& resources);

} // namespace tk
