// The scale the game's windows are drawn at: as large as the desktop asks, as long as the main window fits.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>

namespace tk {

// The scale for a main window whose designed outer size (frame and title bar included) is `outer`, on a
// screen whose desktop asks for `desktopScale` and leaves `available` device pixels free of panels: the
// largest of the desktop's own scale and the steps of a quarter (whole numbers among them) that is no
// larger than the desktop's and at which the window fits; at least 1 where the window fits at 1, and below
// 1 only on a screen too small for it at 1 (down to a quarter).
double chooseScale(double desktopScale, QSize available, QSize outer);

// The length in device pixels that Qt gives a length of the window at a scale: rounded to the nearest pixel.
int deviceLength(int length, double scale);

} // namespace tk
