// What an X11 window manager and the X server tell a window before it is shown: the frame it will get, and the
// desktop it opens on; and the colour the server shows in whatever part of it the game does not draw.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Monitors.h"

#include <QColor>
#include <QMargins>
#include <QWindow>
#include <optional>

namespace tk {

// The frame an X11 window manager will put around the native window, asked before it is mapped
// (_NET_REQUEST_FRAME_EXTENTS, answered in _NET_FRAME_EXTENTS: its PropertyNotify awaited a quarter of a second
// at most, on a connection of its own, as Qt reads the events of its own), in device pixels. No window manager:
// no frame. Nothing when the frame cannot be known before the window is shown: not on X11, or a window manager
// that does not offer to tell, or does not answer.
std::optional<QMargins> frameFromX11WindowManager(WId id);

// The desktop the window opens on as the X server tells it (askDesktop, on Qt's connection); nothing where not
// on X11.
std::optional<Desktop> desktopFromX11(WId id);

// Has the X server fill every part of the native window beyond `drawn` (the part the game draws, from its
// top-left corner, in device pixels) with `colour`, now and at every exposure: where a window manager keeps the
// window larger than its fixed size (fluxbox's maximize), the part beyond shows that colour instead of what the
// screen held before. The native window's background stays Qt's (none) until then, so the first frame is Qt's.
void fillUndrawnWith(WId id, const QColor& colour, QSize drawn);

} // namespace tk
