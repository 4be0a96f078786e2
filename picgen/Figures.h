// The figures held in the game window: Harry, Oma, the walker and Harry's cars.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace picgen {

// Harry in blue cap, dark red jacket and blue trousers, holding up a black baton, 30 by 30.
QImage drawHarry();
// Oma with white hair, magenta jacket, striped skirt and walking stick, her orange dog on a lead, 30 by 30.
QImage drawOma();
// The walker: dark hair, pink jumper with a red sun, brown trousers, 30 by 30.
QImage drawWalker();
// Harry's small white car from the side, nose to the left, 30 by 20, 8-bit palette; `mirrored` turns
// it nose to the right, as the second car.
QImage drawHarrysCar(bool mirrored);

} // namespace picgen
