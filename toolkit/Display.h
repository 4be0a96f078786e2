// Whether the session's display answers, asked before Qt opens it: Qt waits for ever on an X server or a
// Wayland compositor that takes the connection and never replies, and tells a refusal only in English.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <chrono>
#include <functional>

namespace tk {

// How long to wait for a display: at most `bound`; once `noticeAfter` has passed without an answer, `notice` is
// called, once (to tell the player that the game waits).
struct Patience {
    std::chrono::milliseconds bound;
    std::chrono::milliseconds noticeAfter = bound;
    std::function<void()> notice = {};
};

// What an X server tells of its desktop, in device pixels: the scale it asks for (Xft.dpi / 96, 1 without
// Xft.dpi), the screen's size and the part of it free of panels (_NET_WORKAREA within the screen, the whole
// screen without it).
struct Desktop {
    double scale = 1;
    QRect screen;
    QRect available;
};

struct DisplayAnswer {
    enum class Kind {
        Answers, // the server replied and accepts the program
        Silent,  // nothing listens there, or nothing replied in time
        Refused, // the X server replied and turned the program away
        Gone,    // the connection was taken and then closed without an answer: the display went away
    };
    Kind kind = Kind::Silent;
    QString reason;  // for Refused: the server's own words
    Desktop desktop; // for an X server that answers
};

// Connects to the X server named by `display` (DISPLAY's syntax: ":1", "unix:1.0", "host:10", "tcp/host:1"),
// sends the connection set-up with the session's cookie and waits for the reply; where the server accepts the
// program, it asks the default screen's root window for Xft.dpi and _NET_WORKAREA on the same connection.
DisplayAnswer askX(const QByteArray& display, const Patience& patience);

// Whether anything still takes connections at the X display's address (no set-up is sent); async-signal-safe
// once prepared: prepareListening fills `address` for the display, listening only connects and closes.
struct ListeningAddress {
    int family = 0; // 0: the display's address is not known
    std::array<char, 128> bytes{};
    unsigned length = 0;
    bool abstract = false;
};
ListeningAddress prepareListening(const QByteArray& display);
bool listening(const ListeningAddress& address);

// The desktop's scale told by an X server's resources (RESOURCE_MANAGER's text): Xft.dpi / 96, or 1 without it.
double scaleFromResources(const QByteArray& resources);

// Connects to the Wayland compositor `name` (WAYLAND_DISPLAY's syntax: a socket name in `runtimeDir`, or an
// absolute path; empty means "wayland-0"), asks for a round trip and waits for it.
DisplayAnswer askWayland(const QByteArray& name, const QByteArray& runtimeDir, const Patience& patience);

} // namespace tk
