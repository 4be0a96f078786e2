// The game's icon for the desktop and its windows: the player's car on a parking bay, in the sizes the build asks.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace picgen {

// The icon drawn at 32 by 32 and enlarged pixel for pixel to `size` (a multiple of 32), with an
// alpha channel: transparent around the bay.
QImage drawIcon(int size);

} // namespace picgen
