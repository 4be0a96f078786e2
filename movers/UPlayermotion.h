// The driver on foot: fixed field bounds, the hedge with its two gaps, and the exit spot.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Sprite.h"

class TPlayermotion {
public:
    TPlayermotion(int X, int Y, tk::Sprite& Bild);
    // Stores the place and the picture, hides the picture and puts it there.
    void Create(int X, int Y, tk::Sprite& Bild);

    // The driver gets out at (X, Y): the picture is placed there and shown.
    void Aussteigen(int X, int Y);
    // One step of s pixels: "L" left, "R" right, "U" up, "D" down (exact letters); the picture follows.
    void Gehen(char Richtung, int s);
    // On the exit spot at the left end of the pavement.
    bool Am_Ziel() const;

    int GetX() const { return X; }
    int GetY() const { return Y; }

private:
    tk::Sprite* Bild = nullptr;
    int X = 0;
    int Y = 0;
};
