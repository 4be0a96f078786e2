// Whether Qt's plugin for a platform is installed, found before Qt looks for it: a missing one is said in one
// German line instead of Qt's abort.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tk {

// Whether one of Qt's platform plugin folders holds a plugin for `platform` ("xcb", "wayland"): read from the
// plugins' own metadata, without loading them.
bool platformPluginInstalled(const QString& platform);

// The plugin files ("*.so", plain files or links to them, not hidden) in the folders, in the order
// platformPluginInstalled reads them: Qt names its plugins after their platform ("libqxcb.so",
// "libqwayland-egl.so"), so those named "libq<platform>*.so" come first, folder by folder, then all the others
// (reading each plugin's metadata costs about a tenth of a millisecond). Names compare ignoring case.
QStringList platformPluginFiles(const QStringList& folders, const QString& platform);

} // namespace tk
