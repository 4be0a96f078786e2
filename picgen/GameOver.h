// The game-over picture laid over the whole window: big pixel letters on a dark night sky.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "facts/Pictures.h"

#include <QImage>

namespace picgen {

using bilddateien::kGameOverHeight;
using bilddateien::kGameOverWidth;

QImage drawGameOver();

} // namespace picgen
