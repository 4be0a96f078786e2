// The game window's fixed description.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/FSpielDescription.h"

#include "facts/Field.h"
#include "facts/Pictures.h"
#include "lot/Slots.h"

namespace {

using tk::ControlSpec;
using tk::Kind;
using namespace spielfeld;
using namespace bilddateien;

// Used by IGameOver alone, which gets no content here: its box stays 801 by 537 whatever picture
// it is given later, and no colour of that picture is left out.
constexpr tk::SpriteLook kOpaque{.autoSize = false, .transparent = false};
// For the car, Harry and the walker: the box stays 30 by 30 even if a picture of another size is
// put in.
constexpr tk::SpriteLook kFixedTransparent{.autoSize = false, .transparent = true};
// With autoSize the picture sets the sprite's size, so the width and height given beside this look
// hold only until a picture is there.
constexpr tk::SpriteLook kSelfSizingTransparent{.autoSize = true, .transparent = true};
constexpr tk::FontSpec kText{.height = 13, .bold = false};

// Laid out by hand, as a picture or a table: the formatter leaves it alone.
// clang-format off
constexpr ControlSpec kBelowSlots[] = {
    {.kind = Kind::Sprite, .name = "ISpielfeld", .left = 0, .top = 0, .width = kWidth, .height = kHeight,
     .look = {.autoSize = true, .transparent = false}, .content = kSpielfeldBild},
    {.kind = Kind::Sprite, .name = "IAuto", .left = kCarInLayout.left, .top = kCarInLayout.top,
     .width = kFigureSize, .height = kFigureSize,
     .look = kFixedTransparent, .content = kAutoBild},
};

// The order counts: IGameOver stands last, after the labels and the walker, as it has to lie over
// them all. Its top of -9 and height of 537 take it down to row 527, the last of the 528 client
// rows.
constexpr ControlSpec kAboveSlots[] = {
    {.kind = Kind::Sprite, .name = "IHarry", .left = kHarryInLayout.left, .top = kHarryInLayout.top,
     .width = kFigureSize, .height = kFigureSize,
     .look = kFixedTransparent, .content = kHarryBild},
    {.kind = Kind::Sprite, .name = "IOma", .left = kOmaStart.left, .top = kOmaStart.top,
     .width = kFigureSize, .height = kFigureSize,
     .look = kSelfSizingTransparent, .content = kOmaBild},
    {.kind = Kind::Sprite, .name = "IHarrysAuto", .left = kHarrysCarStart.left, .top = kHarrysCarStart.top,
     .width = kHarrysCarWidth, .height = kHarrysCarHeight,
     .look = kSelfSizingTransparent, .content = kHarrysAutoBild},
    {.kind = Kind::Sprite, .name = "IHarrysAuto2", .left = kHarrysCar2InLayout.left, .top = kHarrysCar2InLayout.top,
     .width = kHarrysCarWidth, .height = kHarrysCarHeight,
     .visible = false, .look = kSelfSizingTransparent, .content = kHarrysAuto2Bild},
    {.kind = Kind::Bevel, .name = "Bevel1", .left = 648, .top = 16, .width = 129, .height = 121},
    {.kind = Kind::Label, .name = "LZeit", .left = 704, .top = 104, .font = {.height = 11, .bold = false}},
    {.kind = Kind::Label, .name = "LLeben", .left = 704, .top = 24, .font = {.height = 16, .bold = true}},
    {.kind = Kind::Label, .name = "LPunkte", .left = 704, .top = 80, .font = kText},
    {.kind = Kind::Label, .name = "LScore", .left = 651, .top = 80, .content = "Score:", .font = kText},
    {.kind = Kind::Label, .name = "LLeveltext", .left = 651, .top = 56, .content = "Level:", .font = kText},
    {.kind = Kind::Label, .name = "LLevel", .left = 704, .top = 56, .font = kText},
    {.kind = Kind::Label, .name = "LLeben1", .left = 651, .top = 24, .content = "Credits:", .font = kText},
    {.kind = Kind::Sprite, .name = "IPlayer", .left = kWalkerStart.left, .top = kWalkerStart.top,
     .width = kFigureSize, .height = kFigureSize,
     .look = kFixedTransparent, .content = kPlayerBild},
    {.kind = Kind::Sprite, .name = "IGameOver", .left = 0, .top = -9,
     .width = kGameOverWidth, .height = kGameOverHeight, .look = kOpaque},
};
// clang-format on

ControlSpec slotControl(const SlotPlace& slot)
{
    // No content is given, so a slot begins without a picture and keeps the 33 by 33 box until one
    // is assigned.
    return {.kind = Kind::Sprite,
            .name = slot.name,
            .left = slot.left,
            .top = slot.top,
            .width = kSlotSize,
            .height = kSlotSize,
            .look = kSelfSizingTransparent};
}

} // namespace

// The client area holds the 640-wide field and, right of it, the panel, whose bevel runs from
// column 648 to 776. The outer size adds 8 pixels across and 30 down for the borders and the
// caption.
tk::WindowFrame spielFrame()
{
    return {.place = {310, 176},
            .clientSize = {803, 528},
            .caption = QStringLiteral("Spiel"),
            .font = {.height = 11},
            .outerSize = {811, 558}};
}

// Builds a new list on each call; the position of an entry is its place in the creation order, so
// entries must not be sorted or regrouped.
std::vector<ControlSpec> spielControls()
{
    std::vector<ControlSpec> controls(std::begin(kBelowSlots), std::end(kBelowSlots));
    // The slots are created top row left to right, then the right column and the middle row backwards.
    const SlotRow& top = kSlotRows.front();
    for (int k = top.first; k <= top.last; ++k)
        controls.push_back(slotControl(slotPlace(k)));
    // Stops just above top.last, so no slot of the top row is added twice: were that row to end at
    // 8, slot 9 would be the last one added here.
    for (int k = kLastSlot; k > top.last; --k)
        controls.push_back(slotControl(slotPlace(k)));
    controls.insert(controls.end(), std::begin(kAboveSlots), std::end(kAboveSlots));
    return controls;
}
