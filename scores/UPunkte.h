// The score counter shown in the status panel.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Label.h"

class TPunkte {
public:
    TPunkte(int Start, tk::Label& PunkteLabel);

    // Starts from the given score and shows it.
    void Create(int Start, tk::Label& PunkteLabel);
    // A parked car: 10 points.
    void Geparkt();
    // A finished level: the seconds left are added, and the new total goes into the caller's variable.
    void Zeitbonus(int Minuten, int Sekunden, int& Stand);
    int GetStand() const { return Stand; }

private:
    void zeigen();

    tk::Label* PunkteLabel = nullptr;
    int Stand = 0;
};
