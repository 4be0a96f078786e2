// Pixel art from rows of colour keys, and the exact pixel operations the pictures are built with.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <span>
#include <string_view>

namespace picgen {

// Pure white: the background of every sprite picture, left out when the game draws it.
constexpr QRgb kBackground = qRgb(255, 255, 255);

// One colour key of a drawing; '.' always stands for the background.
struct Ink {
    char key;
    QRgb colour;
};

// Paints `rows` (one character per pixel) into a new RGB32 image. With `mirrored` each row gives
// only the left half, and the right half is its mirror image. Throws on an unknown key or ragged rows.
QImage fromArt(std::span<const std::string_view> rows, std::span<const Ink> inks, bool mirrored = false);

// The image turned by a quarter turn clockwise, pixel for pixel.
QImage turnedClockwise(const QImage& image);

// The same pixels as an 8-bit palette image: the colours used first in its palette, the rest of the
// 256 entries black and unused.
QImage toIndexed8(const QImage& image);

} // namespace picgen
