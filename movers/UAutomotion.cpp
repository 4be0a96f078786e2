// The player's car: its position and the wall test against the black pixels of the field picture.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "movers/UAutomotion.h"

#include "facts/Field.h"

namespace {

constexpr int Groesse = spielfeld::kFigureSize; // the car's box
constexpr int Einzug = 2;                       // the probe lines run this far inside the box's sides

// Upper case for the ASCII letters only, whatever the locale.
char Gross(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

TAutomotion::TAutomotion(int AX, int AY, tk::Sprite& ASpielfeld) { Create(AX, AY, ASpielfeld); }

void TAutomotion::Create(int AX, int AY, tk::Sprite& ASpielfeld)
{
    X = AX;
    Y = AY;
    Spielfeld = &ASpielfeld;
    // Stays valid as long as the field's picture is not replaced, and it never is.
    Pixel = &Spielfeld->pixels();
}

void TAutomotion::Ecken(int AX, int AY, std::array<int, 4>& EckenX, std::array<int, 4>& EckenY) const
{
    EckenX = {AX, AX + Groesse, AX + Groesse, AX};
    EckenY = {AY, AY, AY + Groesse, AY + Groesse};
}

bool TAutomotion::Weg_frei(char Richtung, int AX, int AY, int s) const
{
    std::array<int, 4> EckenX{};
    std::array<int, 4> EckenY{};
    Ecken(AX, AY, EckenX, EckenY);

    // The two probe lines, 2 pixels inside the box's sides: their points at offset 0 (on the leading
    // edge line) and the direction they run in.
    struct Sonde {
        int x1, y1, x2, y2, dx, dy;
    };
    Sonde p{};
    switch (Gross(Richtung)) {
    case 'L': // offset 0 is the car's own first column
        p = {EckenX[0], EckenY[0] + Einzug, EckenX[3], EckenY[3] - Einzug, -1, 0};
        break;
    case 'R': // offset 0 is the column just beyond the car's last
        p = {EckenX[1], EckenY[1] + Einzug, EckenX[2], EckenY[2] - Einzug, 1, 0};
        break;
    case 'O': p = {EckenX[0] + Einzug, EckenY[0], EckenX[1] - Einzug, EckenY[1], 0, -1}; break;
    case 'U': p = {EckenX[3] + Einzug, EckenY[3], EckenX[2] - Einzug, EckenY[2], 0, 1}; break;
    default: return true; // no direction: nothing to test
    }

    const tk::PixelMap& Feld = *Pixel;
    for (int k = 0; k <= s; ++k) {
        // Only exactly black is a wall; outside the picture reads as kNoColour, which is free.
        if (Feld.at(p.x1 + k * p.dx, p.y1 + k * p.dy) == 0 || Feld.at(p.x2 + k * p.dx, p.y2 + k * p.dy) == 0)
            return false;
    }
    return true;
}

void TAutomotion::Fahren(char Richtung, int s)
{
    if (!Weg_frei(Richtung, X, Y, s))
        return;
    const spielfeld::Place neu = spielfeld::moved({X, Y}, Gross(Richtung), s);
    X = neu.left;
    Y = neu.top;
}
