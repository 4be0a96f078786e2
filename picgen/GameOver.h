// The game-over picture laid over the whole window: big pixel letters on a dark night sky.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace picgen {

constexpr int kGameOverWidth = 801;
constexpr int kGameOverHeight = 537;

QImage drawGameOver();

} // namespace picgen
