// What an X11 window manager tells a window before it is shown: the frame it will get, and the screen's part
// free of panels. Both are asked on Qt's own connection to the X server.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>
#include <QWindow>
#include <optional>

namespace tk {

// The frame an X11 window manager will put around the native window, asked before it is mapped
// (_NET_REQUEST_FRAME_EXTENTS, answered in _NET_FRAME_EXTENTS, a quarter of a second at most), in device
// pixels. No window manager: no frame. Nothing when the frame cannot be known before the window is shown: not
// on X11, or a window manager that does not offer to tell, or does not answer.
std::optional<QMargins> frameFromX11WindowManager(WId id);

// The part of the X screen free of panels in device pixels, as the window manager tells it (_NET_WORKAREA
// within the root window, the whole screen without it); nothing where not on X11.
std::optional<QRect> availableFromX11(WId id);

} // namespace tk
