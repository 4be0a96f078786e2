// Whether Qt's plugin for a platform is installed where Qt looks for it: asked once Qt has failed to start its
// platform, to tell a missing plugin from one that fails.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tk {

// Whether one of the folders Qt takes its platform plugins from holds a plugin for `platform` ("xcb",
// "wayland"), read from the plugins' own metadata without loading them. The folders are Qt's library paths'
// "platforms" and QT_QPA_PLATFORM_PLUGIN_PATH: asked once the application object is being made, they follow
// Qt's configuration (a qt.conf beside the program included).
bool platformPluginInstalled(const QString& platform);

} // namespace tk
