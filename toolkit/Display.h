// Whether the session's display answers, asked before Qt opens it: Qt waits for ever on an X server or a
// Wayland compositor that takes the connection and never replies, and tells a refusal only in English.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>

namespace tk {

struct DisplayAnswer {
    enum class Kind {
        Answers, // the server replied and accepts the program
        Silent,  // nothing listens there, or nothing replied in time
        Refused, // the X server replied and turned the program away
    };
    Kind kind = Kind::Silent;
    QString reason; // for Refused: the server's own words
};

// Connects to the X server named by `display` (DISPLAY's syntax: ":1", "unix:1.0", "host:10", "tcp/host:1"),
// sends the connection set-up with the session's cookie and waits at most `patience` for the reply.
DisplayAnswer askX(const QByteArray& display, std::chrono::milliseconds patience);

// Connects to the Wayland compositor `name` (WAYLAND_DISPLAY's syntax: a socket name in `runtimeDir`, or an
// absolute path; empty means "wayland-0"), asks for a round trip and waits at most `patience` for it.
DisplayAnswer askWayland(const QByteArray& name, const QByteArray& runtimeDir, std::chrono::milliseconds patience);

// Whether one of Qt's platform plugin folders holds a plugin for `platform` ("xcb", "wayland"): read from the
// plugins' own metadata, without loading them.
bool platformPluginInstalled(const QString& platform);

// The plugin files ("*.so", plain files or links to them, not hidden) in the folders, in the order
// platformPluginInstalled reads them: Qt names its plugins after their platform ("libqxcb.so",
// "libqwayland-egl.so"), so those named "libq<platform>*.so" come first, folder by folder, then all the others
// (reading each plugin's metadata costs about a tenth of a millisecond). Names compare ignoring case.
QStringList platformPluginFiles(const QStringList& folders, const QString& platform);

} // namespace tk
