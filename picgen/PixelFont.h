// A tiny bitmap font of our own: 5 by 7 pixel glyphs with two rows below the baseline for descenders.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <functional>
#include <string_view>

namespace picgen {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 9;  // 7 rows down to the baseline, 2 rows of descenders
constexpr int kGlyphAdvance = 6; // glyph width plus one column of space

// Width in font pixels of `text` set on one line.
int textWidth(std::string_view text);

// Calls `dot(x, y)` for every set pixel of `text` set on one line from font pixel (0, 0).
// Throws on a character the font does not have.
void forEachDot(std::string_view text, const std::function<void(int x, int y)>& dot);

// Draws `text` one pixel per font pixel with its top-left at (left, top).
void drawText(QImage& image, int left, int top, std::string_view text, QRgb colour);

} // namespace picgen
