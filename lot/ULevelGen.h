// The parking-lot generator: a random car in every slot, the level's free slots chosen, the lot shown.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lot/Slots.h"

#include <QString>
#include <array>

// One instance per level; the constructor fills the 28 slot sprites and nothing changes afterwards.
// A hidden slot sprite is a free slot, a shown one holds a parked car.
class TLevelGen {
public:
    // Gives every slot a random model of its row, picks Anzahl free slots (all 28 when Anzahl is 28 or
    // more, none when it is 0 or less), loads every slot's picture and shows the occupied ones. Draws from
    // rng::random: 28 times with n = 6 in slot order, then n = 28, 27, ... once per free slot. A picture
    // that cannot be loaded throws tk::Error and leaves the lot part-built: the slots before it shown
    // where occupied, it and the slots after it hidden (free).
    TLevelGen(const TSlotSprites& Platzbilder, int Anzahl);

    // The relative path of the picture of the car in slot Platz (2..29).
    QString Dateiname(int Platz) const;
    // 1 when slot Platz was chosen free, 0 when it is occupied.
    int Frei(int Platz) const;
    // The model number 1..18 of slot Platz, an index into the picture paths.
    int GetModell(int Platz) const;

private:
    static constexpr int kModelle = 18;
    // Tables indexed by slot number 2..29 (entries 0 and 1 unused).
    using ProPlatz = std::array<int, kLastSlot + 1>;

    ProPlatz Platz_frei{};
    ProPlatz Modell{};
    std::array<QString, kModelle + 1> Bilddateien; // index 1..18
    ProPlatz Restliste{};                          // the slots not yet chosen free, at positions 2..n+1
    TSlotSprites Platzbilder;
};
