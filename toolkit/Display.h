// Whether the session's display answers, asked before Qt opens it: Qt waits for ever on an X server or a
// Wayland compositor that takes the connection and never replies, and tells a refusal only in English. An X
// server tells here too what the game's windows will open on: the desktop's scale and the monitor.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Monitors.h"

#include <QByteArray>
#include <QRect>
#include <QString>

#include <memory>

struct xcb_connection_t;

namespace tk {

struct DisplayAnswer {
    enum class Kind {
        Answers, // the server replied and accepts the program
        Silent,  // nothing takes the connection there
        Refused, // the X server replied and turned the program away
        Gone,    // the connection was taken and then closed without an answer: the display went away
    };
    Kind kind = Kind::Silent;
    QString reason;  // for Refused: the server's own words
    Desktop desktop; // for an X server that answers
    // For an X server that answers: the connection asked on, open as long as the answer holds it. A server
    // whose last client leaves starts over (or ends, when started so), dropping whoever connects meanwhile.
    std::shared_ptr<xcb_connection_t> connection;
};

// Connects to the X server named by `display` (DISPLAY's syntax: ":1", "unix:1.0", "host:10", "tcp/host:1")
// with the session's cookie and waits for its answer as long as libxcb waits; where the server accepts the
// program, asks it for Xft.dpi, the work area and its RandR monitors on the same connection. The connection is
// libxcb's on a socket opened as libxcb opens it, so that a display that takes it and closes it unanswered is
// told apart from one where nothing listens; a refusing server's reason, which libxcb writes on stderr itself,
// is taken from there (StderrAside) for the game's own line. A display that never answers is the start's
// guard's to end. The connection stays open with the answer.
DisplayAnswer askX(const QByteArray& display);

// Connects to the Wayland compositor `name` (WAYLAND_DISPLAY's syntax: a socket name in `runtimeDir`, or an
// absolute path; empty means "wayland-0"), asks for a round trip and waits for it as long as it takes. A
// compositor that takes the connection and closes it before the answer is told as gone.
DisplayAnswer askWayland(const QByteArray& name, const QByteArray& runtimeDir);

} // namespace tk
