// The 28 parking slots: numbers 2 to 29, their sprites' places and the heading of the cars in each row.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

namespace tk {
class Sprite;
}

// Slot k lies in kSlots[k - kFirstSlot]; the top row faces up ('O'), the middle row down ('U'),
// the right column right ('R').
struct SlotPlace {
    int number;
    const char* name;
    int left;
    int top;
    char letter;
};

inline constexpr int kFirstSlot = 2;
inline constexpr int kLastSlot = 29;
inline constexpr int kSlotCount = kLastSlot - kFirstSlot + 1;

inline constexpr std::array<SlotPlace, kSlotCount> kSlots{{
    {2, "Image2", 8, 16, 'O'},      {3, "Image3", 48, 16, 'O'},     {4, "Image4", 96, 16, 'O'},
    {5, "Image5", 136, 16, 'O'},    {6, "Image6", 184, 16, 'O'},    {7, "Image7", 224, 16, 'O'},
    {8, "Image8", 272, 16, 'O'},    {9, "Image9", 320, 16, 'O'},    {10, "Image10", 360, 16, 'O'},
    {11, "Image11", 408, 16, 'O'},  {12, "Image12", 456, 16, 'O'},  {13, "Image13", 496, 16, 'O'},
    {14, "Image14", 536, 16, 'O'},  {15, "Image15", 584, 16, 'O'},  {16, "Image16", 8, 256, 'U'},
    {17, "Image17", 48, 256, 'U'},  {18, "Image18", 88, 256, 'U'},  {19, "Image19", 184, 256, 'U'},
    {20, "Image20", 224, 256, 'U'}, {21, "Image21", 272, 256, 'U'}, {22, "Image22", 320, 256, 'U'},
    {23, "Image23", 360, 256, 'U'}, {24, "Image24", 408, 256, 'U'}, {25, "Image25", 448, 256, 'U'},
    {26, "Image26", 600, 272, 'R'}, {27, "Image27", 600, 224, 'R'}, {28, "Image28", 600, 176, 'R'},
    {29, "Image29", 600, 128, 'R'},
}};

// The rows of the lot, in slot order: top (2 to 15), middle (16 to 25), right column (26 to 29). A row
// is a run of slots whose cars face the same way.
struct SlotRow {
    int first;
    int last;
    char letter;
};

inline constexpr std::size_t kSlotRowCount = 3;

constexpr std::array<SlotRow, kSlotRowCount> slotRows()
{
    std::array<SlotRow, kSlotRowCount> rows{};
    std::size_t r = 0;
    rows[0] = {kSlots[0].number, kSlots[0].number, kSlots[0].letter};
    for (const SlotPlace& slot : kSlots) {
        if (slot.letter != rows[r].letter)
            rows[++r] = {slot.number, slot.number, slot.letter};
        rows[r].last = slot.number;
    }
    return rows;
}

inline constexpr std::array<SlotRow, kSlotRowCount> kSlotRows = slotRows();

// The place of slot k.
constexpr const SlotPlace& slotPlace(int k) { return kSlots.at(static_cast<std::size_t>(k - kFirstSlot)); }

// The 28 slot sprites of the game window, passed around in slot order; slot(k) picks slot k.
class TSlotSprites {
public:
    std::array<tk::Sprite*, kSlotCount> sprites{};

    tk::Sprite& slot(int k) const { return *sprites.at(static_cast<std::size_t>(k - kFirstSlot)); }
};

// The heading letter of the cars in slot k.
constexpr char slotLetter(int k) { return slotPlace(k).letter; }
