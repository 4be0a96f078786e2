// The driver on foot: fixed field bounds, the hedge with its two gaps, and the exit spot.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "movers/UPlayermotion.h"

#include "facts/Field.h"

namespace {

constexpr int Groesse = spielfeld::kFigureSize;
constexpr int FeldBreite = spielfeld::kWidth;
constexpr int FeldHoehe = spielfeld::kHeight;

// Offsets into the walker's picture that the bounds test: the body runs from 5 to 25 pixels in; the first
// gap's right-hand limit reads 20 pixels in, except for a step to the left, which reads the body's edge;
// the second gap is tested with the whole picture.
constexpr int KoerperLinks = 5;
constexpr int KoerperRechts = 25;
constexpr int EngRechts = 20;

// The hedge band (rows 304 to 343) with its two openings, the zebra crossing and the passage between the
// two hedges, and the exit spot on the exit box (facts/Field.h).
constexpr int HeckeOben = spielfeld::kHedgeBand.first;
constexpr int HeckeUnten = spielfeld::kHedgeBand.last + 1;
constexpr int Luecke1Links = spielfeld::kWalkerCrossing.first;
constexpr int Luecke1Rechts = spielfeld::kWalkerCrossing.last;
constexpr int Luecke2Links = spielfeld::kWalkerPassage.first;
constexpr int Luecke2Rechts = spielfeld::kWalkerPassage.last;
constexpr int ZielRechts = spielfeld::kExitSpotRight;
constexpr int ZielOben = spielfeld::kExitSpotTops.first;
constexpr int ZielUnten = spielfeld::kExitSpotTops.last;

// A top y at which the walker's picture lies wholly above or below the hedge.
bool ausserHecke(int y) { return y + Groesse <= HeckeOben || y >= HeckeUnten; }

// The vertical crossing: the walker's left x lies in one of the gaps.
bool inLuecke(int x)
{
    return (x + KoerperLinks >= Luecke1Links && x + EngRechts <= Luecke1Rechts)
           || (x + KoerperLinks >= Luecke2Links && x + Groesse <= Luecke2Rechts);
}

} // namespace

TPlayermotion::TPlayermotion(int AX, int AY, tk::Sprite& ABild) { Create(AX, AY, ABild); }

void TPlayermotion::Create(int AX, int AY, tk::Sprite& ABild)
{
    Bild = &ABild;
    X = AX;
    Y = AY;
    Bild->setVisible(false);
    Bild->setTop(Y);
    Bild->setLeft(X);
}

void TPlayermotion::Aussteigen(int AX, int AY)
{
    X = AX;
    Y = AY;
    Bild->setLeft(X);
    Bild->setTop(Y);
    Bild->setVisible(true);
}

void TPlayermotion::Gehen(char Richtung, int s)
{
    // Sideways the row test uses the current Y; up and down the gap test uses the current X.
    // Inside the band the sideways bounds differ by direction: the first gap's right-hand limit is
    // X' + 25 for a step left but X' + 20 for a step right, and each direction has one open side.
    switch (Richtung) {
    case 'L': {
        const int neuX = X - s;
        if (neuX + KoerperLinks >= 0
            && (ausserHecke(Y) || (neuX + KoerperLinks >= Luecke1Links && neuX + KoerperRechts <= Luecke1Rechts)
                || neuX + KoerperLinks >= Luecke2Links))
            X = neuX;
        break;
    }
    case 'R': {
        const int neuX = X + s;
        if (neuX + KoerperRechts <= FeldBreite
            && (ausserHecke(Y) || neuX + EngRechts <= Luecke1Rechts
                || (neuX + KoerperLinks >= Luecke2Links && neuX + Groesse <= Luecke2Rechts)))
            X = neuX;
        break;
    }
    case 'U': {
        const int neuY = Y - s;
        if (neuY >= 0 && (ausserHecke(neuY) || inLuecke(X)))
            Y = neuY;
        break;
    }
    case 'D': {
        const int neuY = Y + s;
        if (neuY + Groesse <= FeldHoehe && (ausserHecke(neuY) || inLuecke(X)))
            Y = neuY;
        break;
    }
    default: break;
    }
    Bild->setTop(Y);
    Bild->setLeft(X);
}

bool TPlayermotion::Am_Ziel() const { return X <= ZielRechts && Y >= ZielOben && Y <= ZielUnten; }
