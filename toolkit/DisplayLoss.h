// Whether the display (an X server or a Wayland compositor) has gone away, asked of Qt's own connection (its
// socket hung up) and of the display itself (a fresh connection's set-up): a display lost while the game starts
// or runs ends it with one German line and status 1, never with a crash or with Qt's, Xlib's or libwayland's
// English words.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tk {

// The line of a lost display of the platform ("xcb", "wayland"), naming DISPLAY or WAYLAND_DISPLAY.
QString displayLost(const QByteArray& platform = "xcb");

// Before Qt opens the display of `platform` (QT_QPA_PLATFORM's first; another than xcb or wayland, or empty:
// nothing is judged gone): the display's address, the line, Xlib's handler of a broken connection, and the
// crash watch, under which a crash while the display is gone ends with the line, and any other goes on as the
// crash it is.
void watchDisplay(const QByteArray& platform);
// Qt holds its connection on `socket`: the checks ask that descriptor from now on, and Xlib's handler, which
// Qt replaced with its own while it started, is ours again.
void displayOpened(int socket);
// The start is over: a crash is a crash again.
void endCrashWatch();

// Whether Qt's connection to the display has hung up: asked of its socket, which poll reports hung up even
// with replies still queued; while Qt starts (on Wayland always), the socket is the one connected to the
// display's address. Async-signal-safe.
bool displayHungUp();
// Whether the display completes a fresh connection's set-up (askX, askWayland). Blocks while the display does
// not answer (the start's guard ends that).
bool displayAnswers();
// The line of a lost display, status 1. Async-signal-safe.
[[noreturn]] void endForLostDisplay();

} // namespace tk
