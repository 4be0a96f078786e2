// The player car as the game window first holds it: a silver car seen from above, turned at an angle.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace picgen {

// 30 by 30, 8-bit palette, nose to the upper right.
QImage drawPlayerCar();

} // namespace picgen
