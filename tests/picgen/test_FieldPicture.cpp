// Tests of the generated field: walls pixel for pixel, the nine colours, and the drawing held against the
// walker's barrier, its exit spot, the figures' road places and the slot table.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/FieldPicture.h"

#include "facts/Field.h"
#include "lot/Slots.h"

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

// The field's wall table, written out here on its own: the oracle the drawing is held against.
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

// The field is drawn once for all tests here.
const QImage& field()
{
    static const QImage image = picgen::drawField();
    return image;
}

QRgb at(int x, int y) { return field().pixel(x, y) | 0xff000000u; }

// The hedge is drawn dark green, speckled bright green and red.
bool hedge(QRgb colour) { return colour == kDarkGreen || colour == kBrightGreen || colour == kRed; }

// The rows inside the hedge band's black edges: the left hedge's top edge above, the pavement's below.
constexpr spielfeld::Span kInsideBand{spielfeld::kHedgeBand.first + 2, spielfeld::kHedgeBand.last};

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

// The walker's barrier (facts/Field.h, read by the walker) against the drawing.

// Outside the walker's two openings the drawn band lets nothing through: each column meets hedge or wall.
TEST(Field, OutsideTheWalkersOpeningsEveryColumnOfTheHedgeBandIsBlocked)
{
    for (int x = 0; x < spielfeld::kWidth; ++x) {
        if (spielfeld::kWalkerCrossing.contains(x) || spielfeld::kWalkerPassage.contains(x))
            continue;
        bool blocked = false;
        for (int y = spielfeld::kHedgeBand.first; y <= spielfeld::kHedgeBand.last && !blocked; ++y)
            blocked = hedge(at(x, y)) || at(x, y) == kBlack;
        EXPECT_TRUE(blocked) << "column " << x << " crosses the hedge band unhindered";
    }
}

// The hedge's green stands in the hedge band only (below the island).
TEST(Field, TheHedgeIsDrawnInsideTheHedgeBand)
{
    for (int y = 200; y < spielfeld::kHeight; ++y) {
        for (int x = 0; x < spielfeld::kWidth; ++x) {
            if (hedge(at(x, y))) {
                ASSERT_TRUE(kInsideBand.contains(y)) << "hedge at " << x << "," << y;
            }
        }
    }
}

// Each opening the walker may cross by is drawn open: its middle column and at least half a figure's width
// around it have no hedge in any row of the band.
TEST(Field, EachWalkerOpeningIsDrawnFreeOfHedge)
{
    for (const spielfeld::Span& opening : {spielfeld::kWalkerCrossing, spielfeld::kWalkerPassage}) {
        const auto open = [](int x) {
            for (int y = kInsideBand.first; y <= kInsideBand.last; ++y)
                if (hedge(at(x, y)))
                    return false;
            return true;
        };
        const int middle = (opening.first + opening.last) / 2;
        EXPECT_TRUE(open(middle)) << "the opening " << opening.first << ".." << opening.last
                                  << " is hedge in its middle column " << middle;
        int free = 0;
        for (int x = opening.first; x <= opening.last; ++x)
            free += open(x) ? 1 : 0;
        EXPECT_GE(free, spielfeld::kFigureSize / 2) << "opening " << opening.first << ".." << opening.last;
    }
}

// The passage between the hedges is free of walls from the lot (below the top bays) down to the road, and
// the walker's opening there lies on it.
TEST(Field, PassageBetweenTheHedgesIsFreeFromTheLotToTheRoad)
{
    constexpr int kBelowTopBays = 58;
    for (int y = kBelowTopBays; y <= spielfeld::kRoad.last; ++y)
        for (int x = spielfeld::kPassage.first; x <= spielfeld::kPassage.last; ++x)
            ASSERT_NE(at(x, y), kBlack) << x << "," << y;
    const int middle = (spielfeld::kWalkerPassage.first + spielfeld::kWalkerPassage.last) / 2;
    EXPECT_TRUE(spielfeld::kPassage.contains(middle));
}

// Wherever the walker counts as on the exit spot, the middle of its picture lies on the white exit box (or
// a glyph of its label), never on the pavement.
TEST(Field, TheExitSpotLiesOnTheDrawnExitBox)
{
    constexpr int kLeftmost = -5; // the walker's field bound on the left
    constexpr int kHalf = spielfeld::kFigureSize / 2;
    for (int y = spielfeld::kExitSpotTops.first; y <= spielfeld::kExitSpotTops.last; ++y)
        for (int x = kLeftmost; x <= spielfeld::kExitSpotRight; ++x) {
            const QRgb middle = at(x + kHalf, y + kHalf);
            EXPECT_TRUE(middle == kWhite || (middle == kBlack && kLabelBox.contains(x + kHalf, y + kHalf)))
                << "walker at " << x << "," << y;
        }
}

// The car's start and Harry's cars' lanes lie on the drawn road: no wall, no pavement, under the figure.
TEST(Field, TheFiguresOnTheRoadStandOnTheDrawnRoad)
{
    struct Figure {
        const char* what;
        spielfeld::Place place;
        int height;
    };
    const Figure figures[] = {
        {"car", spielfeld::kCarStart, spielfeld::kFigureSize},
        {"Harry's car", {300, spielfeld::kHarrysCarStart.top}, spielfeld::kHarrysCarHeight},
        {"Harry's car at its start", spielfeld::kHarrysCarStart, spielfeld::kHarrysCarHeight},
        {"Harry's second car", {300, spielfeld::kHarrysCar2Start.top}, spielfeld::kHarrysCarHeight},
    };
    for (const Figure& f : figures) {
        EXPECT_TRUE(spielfeld::kRoad.contains(f.place.top) && spielfeld::kRoad.contains(f.place.top + f.height - 1))
            << f.what;
        const int x = f.place.left + spielfeld::kFigureSize / 2;
        for (int y = f.place.top; y < f.place.top + f.height; ++y)
            EXPECT_TRUE(at(x, y) == kLightGrey || at(x, y) == kWhite) << f.what << " at " << x << "," << y;
    }
}

// Every slot of the slot table lies on a painted bay: the middle of a car in it is slate.
TEST(Field, EverySlotLiesOnABay)
{
    constexpr int kHalf = spielfeld::kFigureSize / 2;
    for (const SlotPlace& slot : kSlots)
        EXPECT_EQ(at(slot.left + kHalf, slot.top + kHalf), kSlate) << slot.name;
}
