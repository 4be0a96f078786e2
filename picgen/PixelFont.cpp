// A tiny bitmap font of our own: 5 by 7 pixel glyphs with two rows below the baseline for descenders.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/PixelFont.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace picgen {

namespace {

// Sets text from a constant table of glyphs in which '#' marks a set dot and the rows run from top
// to bottom. forEachDot finds each character's glyph with glyphOf and passes its set dots to the
// callback; drawText is that walk with a callback that colours pixels. textWidth only counts
// characters, so it gives a width even for a text that forEachDot would refuse. A new glyph needs
// all nine rows at five characters each, because the walk indexes every cell without checking.
struct Glyph {
    char character;
    std::array<std::string_view, kGlyphHeight> rows;
};

// Only the characters the pictures need.
constexpr std::array kGlyphs{
    Glyph{' ', {".....", ".....", ".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    Glyph{'-', {".....", ".....", ".....", "####.", ".....", ".....", ".....", ".....", "....."}},
    Glyph{'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#..", ".....", "....."}},
    Glyph{'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#", ".....", "....."}},
    Glyph{'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####.", ".....", "....."}},
    Glyph{'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####", ".....", "....."}},
    Glyph{'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####", ".....", "....."}},
    Glyph{'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#", ".....", "....."}},
    Glyph{'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###.", ".....", "....."}},
    Glyph{'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#", ".....", "....."}},
    Glyph{'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####.", ".....", "....."}},
    Glyph{'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#..", ".....", "....."}},
    Glyph{'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####", ".....", "....."}},
    Glyph{'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###.", ".....", "....."}},
    Glyph{'g', {".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."}},
    Glyph{'i', {"..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###.", ".....", "....."}},
    Glyph{'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###.", ".....", "....."}},
    Glyph{'n', {".....", ".....", "####.", "#...#", "#...#", "#...#", "#...#", ".....", "....."}},
    Glyph{'p', {".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."}},
    Glyph{'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####.", ".....", "....."}},
    Glyph{'t', {"..#..", "..#..", "#####", "..#..", "..#..", "..#..", "...##", ".....", "....."}},
    Glyph{'u', {".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####", ".....", "....."}},
};

const Glyph& glyphOf(char character)
{
    const auto it = std::find_if(kGlyphs.begin(), kGlyphs.end(),
                                 [character](const Glyph& glyph) { return glyph.character == character; });
    if (it == kGlyphs.end())
        throw std::invalid_argument(std::string("the pixel font has no glyph for: ") + character);
    // The reference points into the constant table, so it stays valid after the call.
    return *it;
}

} // namespace

// Each character takes 6 columns, but the last one's space column is not counted: four characters
// give 4 * 6 - 1 = 23. The empty text is a case of its own, since the formula would give -1.
int textWidth(std::string_view text) { return text.empty() ? 0 : static_cast<int>(text.size()) * kGlyphAdvance - 1; }

void forEachDot(std::string_view text, const std::function<void(int x, int y)>& dot)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The lookup comes as each character is reached, so a missing glyph throws after the dots
        // of the characters before it have gone to the callback.
        const Glyph& glyph = glyphOf(text[i]);
        const int left = static_cast<int>(i) * kGlyphAdvance;
        for (int y = 0; y < kGlyphHeight; ++y)
            for (int x = 0; x < kGlyphWidth; ++x)
                if (glyph.rows[y][x] == '#')
                    dot(left + x, y);
    }
}

void drawText(QImage& image, int left, int top, std::string_view text, QRgb colour)
{
    // setPixel takes the value as a colour only in a direct-colour format; in an Indexed8 image it
    // would be a palette index.
    forEachDot(text, [&](int x, int y) { image.setPixel(left + x, top + y, colour); });
}

} // namespace picgen
