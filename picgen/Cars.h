// The six car models of the slot pictures, seen from directly above, in the four headings.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "facts/Field.h"
#include "facts/Pictures.h"

#include <QImage>
#include <array>
#include <string_view>

namespace picgen {

// The picture files' heading letters: O nose up, U nose down, R nose right, L nose left.
enum class Heading { Up, Down, Right, Left };

using bilddateien::kCarModels;

constexpr int kCarSize = spielfeld::kFigureSize;

// The colour of every car's headlamps, which marks the nose.
constexpr QRgb kHeadlamp = qRgb(255, 244, 176);

// Model `model` (an index into kCarModels) facing `heading`, 30 by 30 on white. The headings are
// the one drawing facing up turned by quarter turns.
QImage drawCar(std::size_t model, Heading heading);

} // namespace picgen
