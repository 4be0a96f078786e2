// The playing field: lot, island, hedges, pavements and road in nine flat colours, its black pixels the walls.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "facts/Field.h"

#include <QImage>

namespace picgen {

constexpr int kFieldWidth = spielfeld::kWidth;
constexpr int kFieldHeight = spielfeld::kHeight;

// The 640 by 480 field, the same pixels on every machine.
QImage drawField();

} // namespace picgen
