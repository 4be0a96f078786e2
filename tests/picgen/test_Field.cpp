// Tests of the generated field: walls pixel for pixel, the nine colours, the painted regions.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/Field.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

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

struct Rect {
    int x0, x1, y0, y1; // inclusive
    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The wall table of the field, written out here on its own.
const std::vector<Rect> kWalls{
    {0, 639, 0, 1},       {0, 639, 478, 479},   {0, 1, 0, 479},       {638, 639, 0, 479},   {62, 485, 109, 110},
    {62, 485, 196, 197},  {62, 63, 109, 197},   {484, 485, 109, 197}, {0, 489, 304, 305},   {0, 489, 344, 345},
    {0, 489, 384, 385},   {488, 489, 304, 385}, {63, 64, 344, 385},   {546, 639, 307, 308}, {546, 639, 344, 345},
    {546, 639, 383, 384}, {546, 547, 307, 384}, {0, 639, 449, 450},   {140, 168, 310, 310}, {140, 168, 315, 315},
    {140, 168, 320, 320}, {140, 168, 325, 325}, {140, 168, 330, 330}, {140, 168, 335, 335}, {140, 168, 340, 340},
};
constexpr Rect kLabelBox{5, 37, 357, 378};
constexpr Rect kIsland{64, 483, 111, 195};
constexpr Rect kLeftHedge{2, 487, 306, 343};
constexpr Rect kRightHedge{548, 637, 309, 343};

bool inWall(int x, int y)
{
    for (const Rect& wall : kWalls)
        if (wall.contains(x, y))
            return true;
    return false;
}

// The field as its painting order gives it without the speckles and the label: flat colours only.
QImage flatField()
{
    QImage image(640, 480, QImage::Format_RGB32);
    const auto paint = [&](QRgb colour, Rect r) {
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                image.setPixel(x, y, colour);
    };
    paint(kLightGrey, {0, 639, 0, 479});
    paint(kSlate, {2, 622, 2, 57});
    for (int x : {43, 87, 130, 175, 219, 264, 309, 354, 399, 443, 489, 534, 578, 621})
        paint(kWhite, {x, x + 1, 2, 57});
    paint(kDarkGreen, kIsland);
    paint(kSlate, {581, 637, 123, 306});
    for (int y : {121, 169, 215, 261})
        paint(kWhite, {581, 637, y, y + 1});
    paint(kSlate, {2, 132, 243, 303});
    paint(kSlate, {175, 487, 243, 303});
    for (int x : {44, 87, 133, 173, 221, 265, 311, 355, 400, 445, 488})
        paint(kWhite, {x, x + 1, 243, 303});
    paint(kDarkGreen, kLeftHedge);
    paint(kWhite, {140, 168, 306, 343});
    paint(kDarkGreen, kRightHedge);
    paint(kWhite, {2, 62, 346, 383});
    paint(kMidGrey, {65, 487, 346, 383});
    for (int x = 492; x <= 541; x += 7)
        paint(kWhite, {x, x + 4, 346, 383});
    paint(kMidGrey, {548, 637, 346, 382});
    for (int x = 2; x <= 618; x += 28)
        paint(kWhite, {x, x + 19, 416, 417});
    paint(kMidGrey, {2, 637, 451, 477});
    for (const Rect& wall : kWalls)
        paint(kBlack, wall);
    return image;
}

// The field is drawn once for all tests here.
const QImage& field()
{
    static const QImage image = picgen::drawField();
    return image;
}

QRgb at(int x, int y) { return field().pixel(x, y) | 0xff000000u; }

} // namespace

TEST(Field, IsA640By480Picture) { EXPECT_EQ(field().size(), QSize(640, 480)); }

TEST(Field, OutsideTheLabelEveryPixelIsBlackExactlyWhenItLiesInAWall)
{
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (!kLabelBox.contains(x, y) && (at(x, y) == kBlack) != inWall(x, y) && ++wrong <= 10)
                ADD_FAILURE() << "pixel " << x << "," << y << (inWall(x, y) ? " is a wall but not black" : " is black");
    EXPECT_EQ(wrong, 0);
}

TEST(Field, TheLabelIsBlackOnTheWhiteExitBox)
{
    int black = 0;
    for (int y = kLabelBox.y0; y <= kLabelBox.y1; ++y)
        for (int x = kLabelBox.x0; x <= kLabelBox.x1; ++x) {
            EXPECT_TRUE(at(x, y) == kBlack || at(x, y) == kWhite) << x << "," << y;
            black += at(x, y) == kBlack ? 1 : 0;
        }
    EXPECT_GT(black, 0);
}

TEST(Field, UsesExactlyTheNineColours)
{
    std::set<QRgb> used;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            used.insert(at(x, y));
    const std::set<QRgb> nine{kBlack, kLightGrey, kSlate, kWhite, kDarkGreen, kMidGrey, kBrightGreen, kRed, kYellow};
    EXPECT_EQ(used, nine);
}

// Apart from the speckles on the green and the label's glyphs the field is the flat painting.
TEST(Field, EqualsThePaintingOrderApartFromSpecklesAndLabel)
{
    const QImage flat = flatField();
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const QRgb expected = flat.pixel(x, y);
            const QRgb actual = at(x, y);
            const bool speckle =
                expected == kDarkGreen
                && (actual == kBrightGreen || actual == kRed || (actual == kYellow && kIsland.contains(x, y)));
            const bool glyph = kLabelBox.contains(x, y) && expected == kWhite && actual == kBlack;
            if (actual != expected && !speckle && !glyph && ++wrong <= 10)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << actual << ", painted " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Field, TreetopsAndBushesAreSpeckledOnEachGreenArea)
{
    struct Area {
        const char* name;
        Rect rect;
        bool yellow;
    };
    for (const Area& area : {Area{"island", kIsland, true}, Area{"left hedge", kLeftHedge, false},
                             Area{"right hedge", kRightHedge, false}}) {
        std::set<QRgb> colours;
        for (int y = area.rect.y0; y <= area.rect.y1; ++y)
            for (int x = area.rect.x0; x <= area.rect.x1; ++x)
                colours.insert(at(x, y));
        EXPECT_TRUE(colours.count(kBrightGreen)) << area.name;
        EXPECT_TRUE(colours.count(kRed)) << area.name;
        EXPECT_EQ(colours.count(kYellow) == 1, area.yellow) << area.name;
    }
}

// The rightmost bush runs into the frame: its speckles reach the last column of the hedge.
TEST(Field, RightmostBushIsCutByTheEdge)
{
    bool reachesEdge = false;
    for (int y = kRightHedge.y0; y <= kRightHedge.y1; ++y)
        reachesEdge = reachesEdge || at(637, y) == kBrightGreen;
    EXPECT_TRUE(reachesEdge);
}

TEST(Field, EdgeCasesOfTheRegions)
{
    struct Case {
        int x, y;
        QRgb colour;
        const char* what;
    };
    const Case cases[] = {
        {300, 384, kBlack, "left pavement's bottom edge"},
        {300, 385, kBlack, "left pavement's bottom edge, second row"},
        {300, 386, kLightGrey, "road's top row below the left pavement"},
        {600, 382, kMidGrey, "right pavement's last row"},
        {600, 383, kBlack, "right pavement's bottom edge"},
        {600, 384, kBlack, "right pavement's bottom edge, second row"},
        {600, 385, kLightGrey, "road's top row below the right pavement"},
        {150, 309, kWhite, "zebra crossing above the first line"},
        {150, 310, kBlack, "first zebra line"},
        {150, 311, kWhite, "zebra crossing below the first line"},
        {168, 340, kBlack, "last zebra line, right end"},
        {150, 341, kWhite, "zebra crossing below the last line"},
        {492, 360, kWhite, "first stripe of the pavement crossing"},
        {497, 360, kLightGrey, "gap between crossing stripes"},
        {545, 383, kWhite, "last stripe of the pavement crossing"},
        {630, 30, kLightGrey, "strip right of the top bays"},
        {150, 270, kLightGrey, "walkway between the middle bays"},
        {530, 270, kLightGrey, "open area right of the middle bays"},
        {2, 416, kWhite, "first lane dash"},
        {22, 416, kLightGrey, "gap after the first lane dash"},
        {637, 417, kWhite, "last lane dash"},
        {30, 360, kWhite, "exit box"},
        {320, 449, kBlack, "kerb"},
        {320, 451, kMidGrey, "bottom band"},
        {600, 122, kWhite, "first line of the right column"},
        {600, 123, kSlate, "first bay of the right column"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.x, c.y), c.colour) << c.what << " at " << c.x << "," << c.y;
}

TEST(Field, PassageBetweenTheHedgesIsFreeFromTheLotToTheRoad)
{
    for (int y = 58; y <= 448; ++y)
        for (int x = 490; x <= 545; ++x)
            ASSERT_NE(at(x, y), kBlack) << x << "," << y;
}

TEST(Field, ZebraLinesAreOnePixelHigh)
{
    for (int line = 310; line <= 340; line += 5)
        for (int x = 140; x <= 168; ++x) {
            EXPECT_EQ(at(x, line), kBlack) << x << "," << line;
            EXPECT_EQ(at(x, line - 1), kWhite) << x << "," << line - 1;
            EXPECT_EQ(at(x, line + 1), kWhite) << x << "," << line + 1;
        }
}

TEST(Field, BayDividersAreTwoWhiteColumnsAtTheirPlaces)
{
    struct Row {
        std::vector<int> starts;
        int y0, y1;
    };
    const Row rows[] = {
        {{43, 87, 130, 175, 219, 264, 309, 354, 399, 443, 489, 534, 578, 621}, 2, 57},
        {{44, 87, 133, 173, 221, 265, 311, 355, 400, 445, 488}, 243, 303},
    };
    for (const Row& row : rows)
        for (int x : row.starts) {
            for (int y = row.y0; y <= row.y1; ++y) {
                EXPECT_EQ(at(x, y), kWhite) << x << "," << y;
                EXPECT_EQ(at(x + 1, y), kWhite) << x + 1 << "," << y;
            }
            const int middle = (row.y0 + row.y1) / 2;
            EXPECT_NE(at(x - 1, middle), kWhite) << "left of the divider at " << x;
            EXPECT_NE(at(x + 2, middle), kWhite) << "right of the divider at " << x;
        }
}

TEST(Field, IsTheSameEveryTimeItIsDrawn) { EXPECT_EQ(picgen::drawField(), field()); }
