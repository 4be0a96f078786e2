// The game-over picture laid over the whole window: big pixel letters on a dark night sky.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/GameOver.h"

#include "picgen/PixelFont.h"

#include <array>

namespace picgen {

namespace {

// The highscore window opens over the middle of the picture (picture x 202..560, y 88..412, whatever the
// frames), so the lettering stands beside it: "GAME" to its left and "OVER" to its right, read across it,
// and the line of text below them the same way.
struct Words {
    std::string_view left, right;
    int block; // screen pixels per font pixel
    int top;
};
constexpr Words kTitle{"GAME", "OVER", 7, 200};
constexpr Words kSubtitle{"Das Spiel", "ist aus", 3, 280};
constexpr int kLeftCentre = 101;  // of the free band x 0..201
constexpr int kRightCentre = 680; // of the free band x 561..800
constexpr int kShadow = 4;
constexpr QRgb kSubtitleColour = qRgb(196, 186, 236);

// Top to bottom of the letters: yellow through orange to red, one colour per font row.
constexpr std::array<QRgb, 7> kLetterRows{qRgb(255, 236, 96), qRgb(255, 212, 64), qRgb(255, 184, 40),
                                          qRgb(252, 150, 28), qRgb(244, 114, 24), qRgb(232, 78, 22),
                                          qRgb(214, 44, 24)};
constexpr QRgb kShadowColour = qRgb(8, 6, 20);

QRgb mix(QRgb a, QRgb b, int part, int whole)
{
    const auto channel = [&](int ca, int cb) { return ca + (cb - ca) * part / whole; };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)));
}

void fillBlock(QImage& image, int left, int top, int size, QRgb colour)
{
    for (int y = top; y < top + size; ++y)
        for (int x = left; x < left + size; ++x)
            image.setPixel(x, y, colour);
}

// One font pixel as a bevelled block: lit at the top and left, darker at the bottom and right.
void bevelBlock(QImage& image, int left, int top, int size, QRgb colour)
{
    fillBlock(image, left, top, size, colour);
    for (int i = 0; i < size; ++i) {
        image.setPixel(left + i, top, mix(colour, qRgb(255, 255, 230), 1, 2));
        image.setPixel(left, top + i, mix(colour, qRgb(255, 255, 230), 1, 3));
        image.setPixel(left + i, top + size - 1, mix(colour, qRgb(60, 0, 0), 1, 2));
        image.setPixel(left + size - 1, top + i, mix(colour, qRgb(60, 0, 0), 1, 3));
    }
}

// The left of a word of the given block size centred on x.
int centredLeft(std::string_view word, int block, int centre) { return centre - textWidth(word) * block / 2; }

// The title's letters with their shadow, yellow at the top through red at the baseline.
void drawTitleWord(QImage& image, std::string_view word, int centre)
{
    const int left = centredLeft(word, kTitle.block, centre);
    const int b = kTitle.block;
    forEachDot(word, [&](int x, int y) {
        fillBlock(image, left + x * b + kShadow, kTitle.top + y * b + kShadow, b, kShadowColour);
    });
    forEachDot(word, [&](int x, int y) { bevelBlock(image, left + x * b, kTitle.top + y * b, b, kLetterRows[y]); });
}

void drawSubtitleWords(QImage& image, std::string_view words, int centre)
{
    const int left = centredLeft(words, kSubtitle.block, centre);
    const int b = kSubtitle.block;
    forEachDot(words, [&](int x, int y) { fillBlock(image, left + x * b, kSubtitle.top + y * b, b, kSubtitleColour); });
}

void sky(QImage& image)
{
    constexpr QRgb top = qRgb(10, 12, 38);
    constexpr QRgb bottom = qRgb(54, 18, 60);
    for (int y = 0; y < image.height(); ++y) {
        QRgb colour = mix(top, bottom, y, image.height() - 1);
        if (y % 3 == 2) // faint scan lines
            colour = mix(colour, qRgb(0, 0, 0), 1, 4);
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colour);
    }
}

} // namespace

QImage drawGameOver()
{
    QImage image(kGameOverWidth, kGameOverHeight, QImage::Format_RGB32);
    sky(image);
    drawTitleWord(image, kTitle.left, kLeftCentre);
    drawTitleWord(image, kTitle.right, kRightCentre);
    drawSubtitleWords(image, kSubtitle.left, kLeftCentre);
    drawSubtitleWords(image, kSubtitle.right, kRightCentre);
    return image;
}

} // namespace picgen
