// Tests of TKollision: parking in a free slot, running into a parked car, and the player touching a figure.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lot/UKollision.h"

#include "LotWindow.h"
#include "support/WorkDir.h"
#include "toolkit/Error.h"

#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace {

// A lot with the collision tests on its sprites.
struct Lot {
    explicit Lot(FigureSizes sizes = {})
        : window(sizes),
          kollision(window.sprite("IAuto"), window.sprite("IHarry"), window.sprite("IOma"),
                    window.sprite("IHarrysAuto"), window.sprite("IHarrysAuto2"))
    {}
    bool parken(int x, int y, bool& crash) { return kollision.Parken(x, y, window.platzbilder, crash); }

    LotWindow window;
    TKollision kollision;
};

QString audi(char letter) { return QStringLiteral("Autos und Figuren/%1_audi.bmp").arg(QLatin1Char(letter)); }

// Slot 5 (left 136, top 16) free among occupied slots: a target within 19 pixels on both axes parks
// there, one 20 pixels away on either axis does neither park nor crash.
TEST(KollisionParken, ParkingBoxLimits)
{
    struct Case {
        int x, y;
        bool parks;
    };
    const Case cases[] = {
        {136, 16, true},  {117, 16, true},  {155, 16, true},  {136, -3, true},  {136, 35, true},
        {117, -3, true},  {155, 35, true},  {116, 16, false}, {156, 16, false}, {136, 36, false},
        {136, -4, false}, {116, 35, false}, {155, 36, false},
    };
    WorkDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.x << "," << c.y);
        Lot lot;
        lot.window.slot(5).setVisible(false);
        bool crash = true;
        EXPECT_EQ(lot.parken(c.x, c.y, crash), c.parks);
        EXPECT_FALSE(crash);
        EXPECT_EQ(lot.window.slot(5).visible(), c.parks);
        EXPECT_EQ(lot.window.slot(5).hasPicture(), c.parks);
    }
}

// The step's target decides, not the car's place: 24 pixels left of free slot 19 (left 184, top 256)
// the car is not in it, but a 5-pixel step right takes it in.
TEST(KollisionParken, TargetOfTheStepDecides)
{
    WorkDir dir;
    Lot lot;
    lot.window.showAllSlots(false);
    bool crash = true;
    EXPECT_FALSE(lot.parken(184 - 24, 256, crash));
    EXPECT_FALSE(crash);
    EXPECT_FALSE(lot.window.slot(19).visible());
    EXPECT_TRUE(lot.parken(184 - 24 + 5, 256, crash));
    EXPECT_FALSE(crash);
    EXPECT_TRUE(lot.window.slot(19).visible());
}

// Stepping within reach of a shown slot sets Crash and does not park; the parked car is left as it is.
TEST(KollisionParken, ShownSlotCrashes)
{
    WorkDir dir;
    Lot lot;
    tk::Sprite& slot = lot.window.slot(22);
    slot.loadPicture(QStringLiteral("Autos und Figuren/U_ferrari.bmp"));
    const QImage before = slot.picture();
    bool crash = false;
    EXPECT_FALSE(lot.parken(320 - 19, 256 + 19, crash));
    EXPECT_TRUE(crash);
    EXPECT_TRUE(slot.visible());
    EXPECT_EQ(slot.picture(), before);
}

// Crash starts false at every call: a step that reaches no slot clears a Crash left from before.
TEST(KollisionParken, CrashIsResetAtEachCall)
{
    WorkDir dir;
    Lot lot;
    bool crash = false;
    ASSERT_FALSE(lot.parken(136, 16, crash));
    ASSERT_TRUE(crash);
    EXPECT_FALSE(lot.parken(300, 150, crash));
    EXPECT_FALSE(crash);
}

// After a park the slot is shown, holds the audi picture of its row whatever car it showed before,
// and has that picture's size.
TEST(KollisionParken, ParkedSlotHoldsTheRowsAudi)
{
    struct Case {
        int slot, left, top;
        char letter;
    };
    const Case cases[] = {{2, 8, 16, 'O'},     {15, 584, 16, 'O'},  {16, 8, 256, 'U'},
                          {25, 448, 256, 'U'}, {26, 600, 272, 'R'}, {29, 600, 128, 'R'}};
    WorkDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot);
        Lot lot;
        tk::Sprite& slot = lot.window.slot(c.slot);
        slot.loadPicture(QStringLiteral("Autos und Figuren/%1_vw_beetle.bmp").arg(QLatin1Char(c.letter)));
        slot.setVisible(false);
        bool crash = true;
        EXPECT_TRUE(lot.parken(c.left, c.top, crash));
        EXPECT_FALSE(crash);
        EXPECT_TRUE(slot.visible());
        const QImage expected(audi(c.letter));
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(slot.picture(), expected);
        EXPECT_EQ(slot.width(), expected.width());
        EXPECT_EQ(slot.height(), expected.height());
    }
}

// All 28 slots are visited whatever comes first: with a shown slot moved onto a free one, one step both
// parks and crashes, whether the free slot comes before the shown one or after it.
TEST(KollisionParken, EverySlotIsVisited)
{
    struct Case {
        int freeSlot, shownSlot;
    };
    const Case cases[] = {{5, 29}, {29, 2}};
    WorkDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "free " << c.freeSlot << ", shown " << c.shownSlot);
        Lot lot;
        lot.window.showAllSlots(false);
        tk::Sprite& free = lot.window.slot(c.freeSlot);
        tk::Sprite& shown = lot.window.slot(c.shownSlot);
        shown.setLeft(free.left());
        shown.setTop(free.top());
        shown.setVisible(true);
        bool crash = false;
        EXPECT_TRUE(lot.parken(free.left(), free.top(), crash));
        EXPECT_TRUE(crash);
        EXPECT_TRUE(free.visible());
    }
}

// A missing audi picture stops Parken with tk::Error naming the file, before the slot is shown.
TEST(KollisionParken, MissingAudiPictureLeavesTheSlotFree)
{
    WorkDir dir(false);
    Lot lot;
    tk::Sprite& slot = lot.window.slot(19);
    slot.setVisible(false);
    bool crash = false;
    try {
        lot.parken(184, 256, crash);
        ADD_FAILURE() << "no error";
    } catch (const tk::Error& error) {
        EXPECT_NE(std::string(error.what()).find("U_audi.bmp"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(slot.visible());
    EXPECT_FALSE(slot.hasPicture());
}

// The reach is below twice the margin m = width / 2 - 5 of the car sprite on both axes: 29 pixels for a
// car 40 wide and 30 high. With that reach neighbouring slots can be reached too, so only slot 5 counts.
TEST(KollisionParken, ReachComesFromTheCarsWidth)
{
    struct Case {
        int x, y;
        bool parks;
    };
    const Case cases[] = {{107, 16, true},  {165, 16, true},  {136, -13, true},  {136, 45, true},
                          {106, 16, false}, {166, 16, false}, {136, -14, false}, {136, 46, false}};
    WorkDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.x << "," << c.y);
        Lot lot(FigureSizes{.car = {40, 30}});
        lot.window.showAllSlots(false);
        bool crash = false;
        lot.parken(c.x, c.y, crash);
        EXPECT_EQ(lot.window.slot(5).visible(), c.parks);
    }
}

enum class Figure { Harry, Oma, HarrysAuto, HarrysAuto2 };

const char* spriteName(Figure f)
{
    switch (f) {
    case Figure::Harry: return "IHarry";
    case Figure::Oma: return "IOma";
    case Figure::HarrysAuto: return "IHarrysAuto";
    case Figure::HarrysAuto2: return "IHarrysAuto2";
    }
    return "";
}

// Unfall with one figure at 100,100 and the other three far off the field.
bool unfall(const Lot& lot, int x, int y, Figure at100)
{
    int places[4][2] = {{-5000, -5000}, {5000, -5000}, {-5000, 5000}, {5000, 5000}};
    places[static_cast<int>(at100)][0] = 100;
    places[static_cast<int>(at100)][1] = 100;
    return lot.kollision.Unfall(x, y, places[0][0], places[0][1], places[1][0], places[1][1], places[2][0],
                                places[2][1], places[3][0], places[3][1]);
}

struct TouchCase {
    Figure figure;
    int x, y;
    bool hit;
};

// Each figure at its own place with its own box: Harry and Oma (30 x 30) are touched by a player left
// 81..129 and top 81..129, Harry's cars (30 x 20) by tops 81..119.
TEST(KollisionUnfall, TouchLimitsOfEachFigure)
{
    const TouchCase cases[] = {
        {Figure::Harry, 81, 100, true},         {Figure::Harry, 129, 100, true},
        {Figure::Harry, 80, 100, false},        {Figure::Harry, 130, 100, false},
        {Figure::Harry, 100, 81, true},         {Figure::Harry, 100, 129, true},
        {Figure::Harry, 100, 80, false},        {Figure::Harry, 100, 130, false},
        {Figure::Oma, 81, 129, true},           {Figure::Oma, 129, 81, true},
        {Figure::Oma, 80, 100, false},          {Figure::Oma, 100, 130, false},
        {Figure::HarrysAuto, 81, 81, true},     {Figure::HarrysAuto, 129, 119, true},
        {Figure::HarrysAuto, 130, 100, false},  {Figure::HarrysAuto, 100, 120, false},
        {Figure::HarrysAuto, 100, 80, false},   {Figure::HarrysAuto2, 81, 119, true},
        {Figure::HarrysAuto2, 129, 81, true},   {Figure::HarrysAuto2, 80, 100, false},
        {Figure::HarrysAuto2, 100, 120, false},
    };
    Lot lot;
    for (const TouchCase& c : cases)
        EXPECT_EQ(unfall(lot, c.x, c.y, c.figure), c.hit)
            << spriteName(c.figure) << " at 100,100, player at " << c.x << "," << c.y;
}

// Each figure's box has the size of its own sprite, here four different ones.
TEST(KollisionUnfall, EachFigureUsesItsOwnSize)
{
    const TouchCase cases[] = {
        {Figure::Harry, 129, 129, true},        {Figure::Harry, 130, 100, false},
        {Figure::Harry, 100, 130, false},       {Figure::Oma, 139, 119, true},
        {Figure::Oma, 140, 100, false},         {Figure::Oma, 100, 120, false},
        {Figure::HarrysAuto, 119, 139, true},   {Figure::HarrysAuto, 120, 100, false},
        {Figure::HarrysAuto, 100, 140, false},  {Figure::HarrysAuto2, 109, 109, true},
        {Figure::HarrysAuto2, 110, 100, false}, {Figure::HarrysAuto2, 100, 110, false},
    };
    Lot lot(FigureSizes{.harry = {30, 30}, .oma = {40, 20}, .harrysAuto = {20, 40}, .harrysAuto2 = {10, 10}});
    for (const TouchCase& c : cases)
        EXPECT_EQ(unfall(lot, c.x, c.y, c.figure), c.hit)
            << spriteName(c.figure) << " at 100,100, player at " << c.x << "," << c.y;
}

// Harry's second car counts only while shown; Harry, Oma and Harry's first car count while hidden too.
TEST(KollisionUnfall, OnlyTheSecondCarIsIgnoredWhileHidden)
{
    struct Case {
        Figure figure;
        bool countsHidden;
    };
    const Case cases[] = {
        {Figure::Harry, true}, {Figure::Oma, true}, {Figure::HarrysAuto, true}, {Figure::HarrysAuto2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(spriteName(c.figure));
        Lot lot;
        tk::Sprite& sprite = lot.window.sprite(spriteName(c.figure));
        sprite.setVisible(false);
        EXPECT_EQ(unfall(lot, 105, 100, c.figure), c.countsHidden);
        sprite.setVisible(true);
        EXPECT_TRUE(unfall(lot, 105, 100, c.figure));
    }
}

// The player's box is twice the margin from the car sprite's width on both axes: 30 pixels for a car
// 40 wide (and 20 high), so Harry at 100,100 is touched from left and top 71 on.
TEST(KollisionUnfall, MarginComesFromTheCarsWidth)
{
    const TouchCase cases[] = {
        {Figure::Harry, 71, 100, true},  {Figure::Harry, 70, 100, false}, {Figure::Harry, 100, 71, true},
        {Figure::Harry, 100, 70, false}, {Figure::Harry, 129, 129, true}, {Figure::Harry, 130, 100, false},
    };
    Lot lot(FigureSizes{.car = {40, 20}});
    for (const TouchCase& c : cases)
        EXPECT_EQ(unfall(lot, c.x, c.y, c.figure), c.hit) << "player at " << c.x << "," << c.y;
}

} // namespace
