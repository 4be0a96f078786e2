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

// The colours every car shares, the player's car in the window's layout too: outline, glass, lamps, tyres;
// the headlamps mark the nose.
constexpr QRgb kCarOutline = qRgb(28, 28, 32);
constexpr QRgb kCarGlass = qRgb(46, 58, 80);
constexpr QRgb kCarGlassShine = qRgb(124, 150, 178);
constexpr QRgb kHeadlamp = qRgb(255, 244, 176);
constexpr QRgb kTailLamp = qRgb(196, 24, 24);
constexpr QRgb kTyre = qRgb(22, 22, 22);
// The player's silver car (model 1): body, highlight, shade, accent.
constexpr QRgb kSilverBody = qRgb(178, 182, 190);
constexpr QRgb kSilverHighlight = qRgb(204, 208, 216);
constexpr QRgb kSilverShade = qRgb(124, 128, 138);
constexpr QRgb kSilverAccent = qRgb(60, 62, 70);

// Model `model` (an index into kCarModels) facing `heading`, 30 by 30 on white. The headings are
// the one drawing facing up turned by quarter turns.
QImage drawCar(std::size_t model, Heading heading);

} // namespace picgen
