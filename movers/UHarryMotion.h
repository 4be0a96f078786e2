// Harry, who chases the player over the lot when near and wanders to random targets otherwise.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class THarryMotion {
public:
    THarryMotion(int X, int Y);
    // Harry at (X, Y) with his target there too, so that his first action draws a wander target.
    void Create(int X, int Y);

    // Harry's place rounded to whole pixels, halves to the even neighbour.
    int GetX() const;
    int GetY() const;

    // One game tick: on every fifth call Harry chases (PX, PY) if it is near and on the lot,
    // else he walks on towards his target or draws a new one.
    void Verfolgen(int PX, int PY);
    // Draws a random target in a window around Harry, inside the lot above the hedge.
    void Neues_Ziel();
    // One whole pixel along the axis on which the target is farther away, the slope along the other.
    void Schritt();

    int GetZielX() const { return ZielX; }
    int GetZielY() const { return ZielY; }
    int GetZaehler() const { return Zaehler; }
    double GetExactX() const { return X; }
    double GetExactY() const { return Y; }
    double GetSteigung() const { return Steigung; }

private:
    int ZielX = 0;
    int ZielY = 0;
    int Takt = 5;
    int Zaehler = 1;
    double X = 0;
    double Y = 0;
    double Steigung = 0;
};
