// The game-over picture laid over the whole window: big pixel letters on a dark night sky.
#include "picgen/GameOver.h"

#include "picgen/PixelFont.h"

#include <array>

namespace picgen {

namespace {

constexpr std::string_view kTitle = "GAME OVER";
constexpr std::string_view kSubtitle = "Das Spiel ist aus";
constexpr int kBlock = 12;         // screen pixels per font pixel of the title
constexpr int kSubtitleBlock = 4;
constexpr int kTitleTop = 190;     // the window shows rows 9 to about 528
constexpr int kSubtitleTop = 320;
constexpr int kShadow = 6;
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
void bevelBlock(QImage& image, int left, int top, QRgb colour)
{
    fillBlock(image, left, top, kBlock, colour);
    for (int i = 0; i < kBlock; ++i) {
        image.setPixel(left + i, top, mix(colour, qRgb(255, 255, 230), 1, 2));
        image.setPixel(left, top + i, mix(colour, qRgb(255, 255, 230), 1, 3));
        image.setPixel(left + i, top + kBlock - 1, mix(colour, qRgb(60, 0, 0), 1, 2));
        image.setPixel(left + kBlock - 1, top + i, mix(colour, qRgb(60, 0, 0), 1, 3));
    }
}

void sky(QImage& image)
{
    constexpr QRgb top = qRgb(10, 12, 38);
    constexpr QRgb bottom = qRgb(54, 18, 60);
    for (int y = 0; y < image.height(); ++y) {
        QRgb colour = mix(top, bottom, y, image.height() - 1);
        if (y % 3 == 2)  // faint scan lines
            colour = mix(colour, qRgb(0, 0, 0), 1, 4);
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colour);
    }
}

}  // namespace

QImage drawGameOver()
{
    QImage image(kGameOverWidth, kGameOverHeight, QImage::Format_RGB32);
    sky(image);
    const int left = (kGameOverWidth - textWidth(kTitle) * kBlock) / 2;
    forEachDot(kTitle, [&](int x, int y) {
        fillBlock(image, left + x * kBlock + kShadow, kTitleTop + y * kBlock + kShadow, kBlock, kShadowColour);
    });
    forEachDot(kTitle, [&](int x, int y) { bevelBlock(image, left + x * kBlock, kTitleTop + y * kBlock, kLetterRows[y]); });
    const int subtitleLeft = (kGameOverWidth - textWidth(kSubtitle) * kSubtitleBlock) / 2;
    forEachDot(kSubtitle, [&](int x, int y) {
        fillBlock(image, subtitleLeft + x * kSubtitleBlock, kSubtitleTop + y * kSubtitleBlock, kSubtitleBlock, kSubtitleColour);
    });
    return image;
}

}  // namespace picgen
