// The player's car: its position and the wall test against the black pixels of the field picture.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/PixelMap.h"
#include "toolkit/Sprite.h"

#include <array>

class TAutomotion {
public:
    TAutomotion(int X, int Y, tk::Sprite& Spielfeld);
    // Stores the place and the field picture; moves nothing.
    void Create(int X, int Y, tk::Sprite& Spielfeld);

    int GetX() const { return X; }
    int GetY() const { return Y; }

    // Moves the car s pixels in the heading's direction ("L", "O", "R", "U", any case) if the whole way is free.
    void Fahren(char Richtung, int s);
    // True when the box at (X, Y) can move s pixels that way without touching a pure black pixel of the field.
    bool Weg_frei(char Richtung, int X, int Y, int s) const;
    // The box's corners top-left, top-right, bottom-right, bottom-left.
    void Ecken(int X, int Y, std::array<int, 4>& EckenX, std::array<int, 4>& EckenY) const;

private:
    int X = 0;
    int Y = 0;
    tk::Sprite* Spielfeld = nullptr;
    // The field picture's pixels, fetched once: read on every drive step.
    const tk::PixelMap* Pixel = nullptr;
};
