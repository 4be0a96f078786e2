// The playing field: lot, island, hedges, pavements and road in nine flat colours, its black pixels the walls.
#pragma once

#include <QImage>

namespace picgen {

constexpr int kFieldWidth = 640;
constexpr int kFieldHeight = 480;

// The 640 by 480 field, the same pixels on every machine.
QImage drawField();

}  // namespace picgen
