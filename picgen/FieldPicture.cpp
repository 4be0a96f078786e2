// The playing field: lot, island, hedges, pavements and road in nine flat colours, its black pixels the walls.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/FieldPicture.h"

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
using spielfeld::Box;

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
constexpr auto kCrossingStripes = every<8>(spielfeld::kPassage.first + 2, 7); // inside the passage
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

// The hedge band, its two openings, the exit box and the road are the game's facts (facts/Field.h), which
// the walker and Harry use too; the rows and columns around them follow from those.
using spielfeld::kExitBox;
using spielfeld::kHedgeBand;
using spielfeld::kPassage;
using spielfeld::kRoad;
using spielfeld::kZebraCrossing;
constexpr int kWall = spielfeld::kWallThickness;
constexpr int kHedgeTop = kHedgeBand.first + kWall;       // the left hedge's green, below its top edge
constexpr int kPavementEdge = kHedgeBand.last + 1;        // the pavement's top edge
constexpr int kPavementTop = kPavementEdge + kWall;       // 346
constexpr int kLeftEnd = kPassage.first - kWall;          // the left hedge's and pavement's right-end wall
constexpr int kRightEnd = kPassage.last + 1;              // the right hedge's and pavement's left-end wall
constexpr int kRightHedgeEdge = kHedgeBand.first + 3;     // the right hedge's top edge, three rows lower
constexpr int kLeftPavementEdge = kRoad.first - kWall;    // the left pavement's bottom edge
constexpr int kRightPavementEdge = kLeftPavementEdge - 1; // one row higher below the right pavement
constexpr int kKerb = kRoad.last + 1;                     // the kerb line above the bottom band
constexpr int kExitBoxWall = kExitBox.x1 + 1;             // the exit box's right side
constexpr int kZebraFirstLine = kHedgeTop + 4;            // 310, then one every 5 rows
static_assert(kHedgeTop == 306 && kLeftEnd == 488 && kRightEnd == 546 && kLeftPavementEdge == 384 && kKerb == 449);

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
    Step{kDarkGreen, {2, kLeftEnd - 1, kHedgeTop, kHedgeBand.last}, {}, {}, kLeftBushes},  // left hedge
    Step{kWhite, {kZebraCrossing.first, kZebraCrossing.last, kHedgeTop, kHedgeBand.last}}, // zebra crossing
    Step{kDarkGreen, {kRightEnd + kWall, 637, kRightHedgeEdge + kWall, kHedgeBand.last}, {}, {}, kRightBushes},
    Step{kWhite, kExitBox},                                                                    // exit box
    Step{kMidGrey, {kExitBoxWall + kWall, kLeftEnd - 1, kPavementTop, kLeftPavementEdge - 1}}, // left pavement
    Step{kWhite, {0, 4, kPavementTop, kLeftPavementEdge - 1}, kCrossingStripes},               // pavement crossing
    Step{kMidGrey, {kRightEnd + kWall, 637, kPavementTop, kRightPavementEdge - 1}},            // right pavement
    Step{kWhite, {0, 19, 416, 417}, kLaneDashes},                                              // lane marking
    Step{kMidGrey, {2, 637, 451, 477}},                                                        // bottom band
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
    {0, kPassage.first - 1, kHedgeBand.first, kHedgeBand.first + 1}, // left hedge and left pavement
    {0, kPassage.first - 1, kPavementEdge, kPavementEdge + 1},
    {0, kPassage.first - 1, kLeftPavementEdge, kLeftPavementEdge + 1},
    {kLeftEnd, kLeftEnd + 1, kHedgeBand.first, kLeftPavementEdge + 1},
    {kExitBoxWall, kExitBoxWall + 1, kPavementEdge, kLeftPavementEdge + 1}, // right side of the exit box
    {kRightEnd, 639, kRightHedgeEdge, kRightHedgeEdge + 1}, // right hedge and right pavement, one row higher
    {kRightEnd, 639, kPavementEdge, kPavementEdge + 1},     // at the bottom
    {kRightEnd, 639, kRightPavementEdge, kRightPavementEdge + 1},
    {kRightEnd, kRightEnd + 1, kRightHedgeEdge, kRightPavementEdge + 1},
    {0, 639, kKerb, kKerb + 1},                                                    // kerb above the bottom band
    {kZebraCrossing.first, kZebraCrossing.last, kZebraFirstLine, kZebraFirstLine}, // zebra lines
    {kZebraCrossing.first, kZebraCrossing.last, kZebraFirstLine + 5, kZebraFirstLine + 5},
    {kZebraCrossing.first, kZebraCrossing.last, kZebraFirstLine + 10, kZebraFirstLine + 10},
    {kZebraCrossing.first, kZebraCrossing.last, kZebraFirstLine + 15, kZebraFirstLine + 15},
    {kZebraCrossing.first, kZebraCrossing.last, kZebraFirstLine + 20, kZebraFirstLine + 20},
    {kZebraCrossing.first, kZebraCrossing.last, kZebraFirstLine + 25, kZebraFirstLine + 25},
    {kZebraCrossing.first, kZebraCrossing.last, kZebraFirstLine + 30, kZebraFirstLine + 30},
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

bool inside(const Box& box, int x, int y) { return box.contains(x, y); }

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
