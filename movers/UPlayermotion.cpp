// The driver on foot: fixed field bounds, the hedge with its two gaps, and the exit spot.
#include "movers/UPlayermotion.h"

namespace {

constexpr int Groesse = 30;
constexpr int FeldBreite = 640;
constexpr int FeldHoehe = 480;

// The hedge band covers rows 304 to 343.
constexpr int HeckeOben = 304;
constexpr int HeckeUnten = 344;

// The gaps through the hedge: the zebra crossing and the passage between the two hedges.
constexpr int Luecke1Links = 136;
constexpr int Luecke1Rechts = 168;
constexpr int Luecke2Links = 488;
constexpr int Luecke2Rechts = 555;

// A top y at which the walker's picture lies wholly above or below the hedge.
bool ausserHecke(int y) { return y + Groesse <= HeckeOben || y >= HeckeUnten; }

// The vertical crossing: the walker's left x lies in one of the gaps.
bool inLuecke(int x)
{
    return (x + 5 >= Luecke1Links && x + 20 <= Luecke1Rechts) || (x + 5 >= Luecke2Links && x + 30 <= Luecke2Rechts);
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
        if (neuX + 5 >= 0
            && (ausserHecke(Y) || (neuX + 5 >= Luecke1Links && neuX + 25 <= Luecke1Rechts) || neuX + 5 >= Luecke2Links))
            X = neuX;
        break;
    }
    case 'R': {
        const int neuX = X + s;
        if (neuX + 25 <= FeldBreite
            && (ausserHecke(Y) || neuX + 20 <= Luecke1Rechts
                || (neuX + 5 >= Luecke2Links && neuX + 30 <= Luecke2Rechts)))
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
    default:
        break;
    }
    Bild->setTop(Y);
    Bild->setLeft(X);
}

bool TPlayermotion::Am_Ziel() const { return X <= 10 && Y >= 344 && Y <= 356; }
