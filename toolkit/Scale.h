// The scale the game's windows are drawn at: as large as the desktop asks, as long as the main window fits.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

namespace tk {

// The scale for a main window whose designed outer size (frame and title bar included) is `outer`, on a
// screen whose desktop asks for `desktopScale` and leaves `available` device pixels free of panels. The
// desktop's scale rounded to a whole number keeps every picture's pixels square and crisp, so it is taken
// when the window fits at it; otherwise the desktop's own scale, when the window fits at that; otherwise
// the largest whole number below that fits. Never below 1: a screen smaller than the window at its
// designed size keeps it so, with its top-left corner on the screen.
double chooseScale(double desktopScale, QSize available, QSize outer);

} // namespace tk
