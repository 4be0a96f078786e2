// The playing field: lot, island, hedges, pavements and road in nine flat colours, its black pixels the walls.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/Field.h"

#include "picgen/PixelFont.h"

#include <array>
#include <cstdint>
#include <span>

namespace picgen {

namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kLightGrey = qRgb(192, 192, 192);
constexpr QRgb kSlate = qRgb(147, 154, 172);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kDarkGreen = qRgb(0, 128, 0);
constexpr QRgb kMidGrey = qRgb(128, 128, 128);
constexpr QRgb kBrightGreen = qRgb(0, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);

// A rectangle with inclusive bounds.
struct Box {
    int x0, x1, y0, y1;
};

// A treetop or bush, 24 pixels across, given by the top-left corner of its square.
struct Crown {
    int left, top;
};

// One painting step: `box` in `colour`. With `xs` (or `ys`) the box is repeated at each of those
// starts, its x (or y) bounds then counted from the start. `crowns` are speckled afterwards, on the
// step's dark green only; treetops (`fruit`) get yellow dots beside the red ones.
struct Step {
    QRgb colour;
    Box box;
    std::span<const int> xs = {};
    std::span<const int> ys = {};
    std::span<const Crown> crowns = {};
    bool fruit = false;
};

template <std::size_t N>
constexpr std::array<int, N> every(int first, int step)
{
    std::array<int, N> starts{};
    for (std::size_t i = 0; i < N; ++i)
        starts[i] = first + static_cast<int>(i) * step;
    return starts;
}

constexpr std::array kTopDividers{43, 87, 130, 175, 219, 264, 309, 354, 399, 443, 489, 534, 578, 621};
constexpr std::array kMiddleDividers{44, 87, 133, 173, 221, 265, 311, 355, 400, 445, 488};
constexpr std::array kRightColumnLines{121, 169, 215, 261};
constexpr auto kCrossingStripes = every<8>(492, 7);
constexpr auto kLaneDashes = every<23>(2, 28);

// Two staggered rows of eight, a little irregular.
constexpr std::array kTreetops{
    Crown{74, 121},  Crown{99, 162},  Crown{125, 119}, Crown{149, 160}, Crown{174, 122}, Crown{200, 163},
    Crown{224, 120}, Crown{249, 161}, Crown{275, 121}, Crown{299, 163}, Crown{324, 119}, Crown{350, 161},
    Crown{374, 122}, Crown{399, 162}, Crown{425, 120}, Crown{449, 160},
};
// Three left of the zebra crossing, seven right of it.
constexpr std::array kLeftBushes{
    Crown{12, 313},  Crown{58, 313},  Crown{104, 313}, Crown{182, 313}, Crown{227, 313},
    Crown{272, 313}, Crown{317, 313}, Crown{362, 313}, Crown{407, 313}, Crown{452, 313},
};
// The last one runs into the frame and is cut there.
constexpr std::array kRightBushes{Crown{552, 314}, Crown{588, 314}, Crown{625, 314}};

constexpr std::array kSteps{
    Step{kLightGrey, {0, 639, 0, 479}},
    Step{kSlate, {2, 622, 2, 57}}, // top row of bays
    Step{kWhite, {0, 1, 2, 57}, kTopDividers},
    Step{kDarkGreen, {64, 483, 111, 195}, {}, {}, kTreetops, true}, // island
    Step{kSlate, {581, 637, 123, 306}},                             // right column of bays
    Step{kWhite, {581, 637, 0, 1}, {}, kRightColumnLines},
    Step{kSlate, {2, 132, 243, 303}},   // middle row, left of the walkway
    Step{kSlate, {175, 487, 243, 303}}, // middle row, right of the walkway
    Step{kWhite, {0, 1, 243, 303}, kMiddleDividers},
    Step{kDarkGreen, {2, 487, 306, 343}, {}, {}, kLeftBushes},    // left hedge
    Step{kWhite, {140, 168, 306, 343}},                           // zebra crossing
    Step{kDarkGreen, {548, 637, 309, 343}, {}, {}, kRightBushes}, // right hedge
    Step{kWhite, {2, 62, 346, 383}},                              // exit box
    Step{kMidGrey, {65, 487, 346, 383}},                          // left pavement
    Step{kWhite, {0, 4, 346, 383}, kCrossingStripes},             // pavement crossing
    Step{kMidGrey, {548, 637, 346, 382}},                         // right pavement
    Step{kWhite, {0, 19, 416, 417}, kLaneDashes},                 // lane marking
    Step{kMidGrey, {2, 637, 451, 477}},                           // bottom band
};

constexpr std::array<Box, 25> kWalls{{
    {0, 639, 0, 1}, // frame
    {0, 639, 478, 479},
    {0, 1, 0, 479},
    {638, 639, 0, 479},
    {62, 485, 109, 110}, // island outline
    {62, 485, 196, 197},
    {62, 63, 109, 197},
    {484, 485, 109, 197},
    {0, 489, 304, 305}, // left hedge and left
                        // pavement
    {0, 489, 344, 345},
    {0, 489, 384, 385},
    {488, 489, 304, 385},
    {63, 64, 344, 385},   // right side of the exit box
    {546, 639, 307, 308}, // right hedge and right pavement, one row higher at the bottom
    {546, 639, 344, 345},
    {546, 639, 383, 384},
    {546, 547, 307, 384},
    {0, 639, 449, 450},   // kerb above the bottom band
    {140, 168, 310, 310}, // zebra lines
    {140, 168, 315, 315},
    {140, 168, 320, 320},
    {140, 168, 325, 325},
    {140, 168, 330, 330},
    {140, 168, 335, 335},
    {140, 168, 340, 340},
}};

// The label of the exit box, two short lines in black, inside x 5..37, y 357..378.
constexpr std::array<std::string_view, 2> kExitLabel{"Aus-", "gang"};
constexpr int kLabelLeft = 10;
constexpr int kLabelTop = 358;
constexpr int kLabelLineHeight = 10;

// A fixed-seed xorshift generator, so the speckles come out the same on every machine.
class Speckles {
public:
    int below(int n)
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<int>(state_ % static_cast<std::uint32_t>(n));
    }

private:
    std::uint32_t state_ = 0x5eed1e55u;
};

void fill(QImage& image, const Box& box, QRgb colour)
{
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x)
            image.setPixel(x, y, colour);
}

bool inside(const Box& box, int x, int y) { return x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1; }

// Squared distance from the crown's centre in half pixels; the crown is the disc up to 24 half pixels.
int halfDistance2(const Crown& crown, int x, int y, int shift = 0)
{
    const int u = 2 * (x - crown.left) - 23 + shift;
    const int v = 2 * (y - crown.top) - 23 + shift;
    return u * u + v * v;
}

// Bright speckles, densest towards the light at the upper left and thinner at the rim, then a few
// coloured dots towards the middle.
void speckle(QImage& image, const Box& area, const Crown& crown, bool fruit, Speckles& random)
{
    constexpr int kRadius2 = 24 * 24;
    const auto onGreen = [&](int x, int y) {
        return inside(area, x, y) && halfDistance2(crown, x, y) <= kRadius2 && image.pixel(x, y) == kDarkGreen;
    };
    for (int y = crown.top; y < crown.top + 24; ++y) {
        for (int x = crown.left; x < crown.left + 24; ++x) {
            if (!onGreen(x, y))
                continue;
            int density = 940 - halfDistance2(crown, x, y, 9) * 620 / 1369;
            if (halfDistance2(crown, x, y) > 20 * 20)
                density -= 260;
            if (random.below(1000) < density)
                image.setPixel(x, y, kBrightGreen);
        }
    }
    const auto dots = [&](int count, QRgb colour) {
        while (count > 0) {
            const int x = crown.left + 4 + random.below(16);
            const int y = crown.top + 4 + random.below(16);
            if (halfDistance2(crown, x, y) > 15 * 15 || !inside(area, x, y))
                continue;
            image.setPixel(x, y, colour);
            --count;
        }
    };
    dots(fruit ? 3 : 4, kRed);
    if (fruit)
        dots(2, kYellow);
}

void paint(QImage& image, const Step& step, Speckles& random)
{
    if (!step.xs.empty()) {
        for (const int x : step.xs)
            fill(image, {x + step.box.x0, x + step.box.x1, step.box.y0, step.box.y1}, step.colour);
    } else if (!step.ys.empty()) {
        for (const int y : step.ys)
            fill(image, {step.box.x0, step.box.x1, y + step.box.y0, y + step.box.y1}, step.colour);
    } else {
        fill(image, step.box, step.colour);
    }
    for (const Crown& crown : step.crowns)
        speckle(image, step.box, crown, step.fruit, random);
}

} // namespace

QImage drawField()
{
    QImage image(kFieldWidth, kFieldHeight, QImage::Format_RGB32);
    Speckles random;
    for (const Step& step : kSteps)
        paint(image, step, random);
    for (const Box& wall : kWalls)
        fill(image, wall, kBlack);
    for (std::size_t line = 0; line < kExitLabel.size(); ++line)
        drawText(image, kLabelLeft, kLabelTop + static_cast<int>(line) * kLabelLineHeight, kExitLabel[line], kBlack);
    return image;
}

} // namespace picgen
