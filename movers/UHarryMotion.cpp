// Harry, who chases the player over the lot when near and wanders to random targets otherwise.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "movers/UHarryMotion.h"

#include "facts/Field.h"
#include "random/Random.h"

#include <cmath>

namespace {

constexpr int JederFuenfte = 5;   // Harry acts on every fifth call
constexpr double Fangweite = 100; // chased only when nearer than this
// and with a top no lower than the hedge's black top edge
constexpr int FangGrenzeY = spielfeld::kHedgeBand.first + spielfeld::kWallThickness - 1;
constexpr int FensterX = 200; // half width of the window a wander target x is drawn from
constexpr int FensterY = 100; // half height of the window for y
constexpr int Groesse = spielfeld::kFigureSize;

// Wander targets keep Harry's picture inside x 0..640 and above row 300, clear of the hedge band, so a
// window that would reach past either edge is pushed back inside.
constexpr int ZielRechts = spielfeld::kWidth;
constexpr int ZielUnten = 300;
static_assert(ZielUnten < spielfeld::kHedgeBand.first && FangGrenzeY == 305);
constexpr int FensterPasstRechts = ZielRechts - FensterX;              // Harry's right edge left of this: centred
constexpr int FensterGanzRechts = ZielRechts - Groesse - 2 * FensterX; // else the window's left edge
constexpr int FensterPasstUnten = ZielUnten - FensterY;                // Harry's bottom edge at or above this: centred
constexpr int FensterGanzUnten = ZielUnten - Groesse - 2 * FensterY;   // else the window's top edge
static_assert(FensterPasstRechts == 440 && FensterGanzRechts == 210 && FensterPasstUnten == 200
              && FensterGanzUnten == 70);

// To the nearest integer, halves to the even neighbour, independent of the FPU's rounding mode.
int Runden(double v)
{
    double r = std::floor(v);
    const double rest = v - r; // exact
    if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0))
        r += 1;
    return static_cast<int>(r);
}

} // namespace

THarryMotion::THarryMotion(int AX, int AY) { Create(AX, AY); }

void THarryMotion::Create(int AX, int AY)
{
    ZielX = AX;
    ZielY = AY;
    Takt = JederFuenfte;
    Zaehler = 1;
    X = AX;
    Y = AY;
    Steigung = 0;
}

int THarryMotion::GetX() const { return Runden(X); }
int THarryMotion::GetY() const { return Runden(Y); }

void THarryMotion::Verfolgen(int PX, int PY)
{
    if (Zaehler != Takt) {
        ++Zaehler;
        return;
    }
    const double d = std::sqrt((PX - X) * (PX - X) + (PY - Y) * (PY - Y));
    if (d < Fangweite && PY <= FangGrenzeY) {
        ZielX = PX;
        ZielY = PY;
        Schritt();
    } else if (ZielX == Runden(X) || ZielY == Runden(Y)) {
        // One matching coordinate ends the leg; this action is spent on drawing.
        Neues_Ziel();
    } else {
        Schritt();
    }
    Zaehler = 1;
}

void THarryMotion::Neues_Ziel()
{
    // The window is 400 by 200 pixels around Harry, pushed inside x 0..610 and y 0..270.
    do {
        const int r1 = rng::random(2 * FensterX + 1);
        if (X <= FensterX)
            ZielX = r1;
        else if (X + Groesse < FensterPasstRechts)
            ZielX = Runden(X - FensterX + r1);
        else
            ZielX = FensterGanzRechts + r1;

        const int r2 = rng::random(2 * FensterY + 1);
        if (Y < FensterY)
            ZielY = r2;
        else if (Y + Groesse <= FensterPasstUnten)
            ZielY = Runden(Y - FensterY + r2);
        else
            ZielY = FensterGanzUnten + r2;
    } while (ZielX == X && ZielY == Y); // a target on Harry's exact place is no target
}

void THarryMotion::Schritt()
{
    const double dx = ZielX - X;
    const double dy = ZielY - Y;
    if (std::abs(dx) > std::abs(dy)) {
        Steigung = (Y - ZielY) / (X - ZielX);
        if (ZielX < X) {
            X -= 1;
            Y -= Steigung;
        } else {
            X += 1;
            Y += Steigung;
        }
    } else {
        if (dx == 0 && dy == 0)
            return; // on the target: no step, and no division by zero
        Steigung = (X - ZielX) / (Y - ZielY);
        if (ZielY < Y) {
            Y -= 1;
            X -= Steigung;
        } else {
            Y += 1;
            X += Steigung;
        }
    }
}
