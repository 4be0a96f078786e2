// The collision tests: parking in a free slot or running into a parked car, and the player touching a figure.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lot/Slots.h"

namespace tk {
class Sprite;
}

// One instance per level. Holds the game window's sprites (not owned); the margin of both tests is
// m = (car width) / 2 - 5, taken from the car sprite at each call.
class TKollision {
public:
    TKollision(tk::Sprite& AutoBild, tk::Sprite& HarryBild, tk::Sprite& OmaBild, tk::Sprite& HarrysAutoBild,
               tk::Sprite& HarrysAuto2Bild);

    // X, Y: the car's left and top after its next step. Every slot whose left and top both lie less than
    // 2m away is reached: a shown one sets Crash, a hidden (free) one gets the row's audi picture and is
    // shown, and the result is then true. A picture that cannot be loaded throws tk::Error before the
    // slot is shown, so it stays free.
    bool Parken(int X, int Y, const TSlotSprites& Platzbilder, bool& Crash);

    // True when the player's box (X..X+2m-1, Y..Y+2m-1) shares a pixel with Harry, Oma, Harry's first car
    // or, while its sprite is shown, Harry's second car, each box as large as the figure's sprite.
    bool Unfall(int X, int Y, int HarryX, int HarryY, int OmaX, int OmaY, int HarrysAutoX, int HarrysAutoY,
                int HarrysAuto2X, int HarrysAuto2Y) const;

private:
    int Rand() const;

    tk::Sprite* AutoBild;
    tk::Sprite* HarryBild;
    tk::Sprite* OmaBild;
    tk::Sprite* HarrysAutoBild;
    tk::Sprite* HarrysAuto2Bild;
};
