// The parking-lot generator: a random car in every slot, the level's free slots chosen, the lot shown.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lot/ULevelGen.h"

#include "facts/Pictures.h"
#include "random/Random.h"
#include "toolkit/Sprite.h"

#include <cstddef>

namespace {

// The three rows in drawing order (lot/Slots.h): top (models 1..6), middle (7..12), right column (13..18).
constexpr const auto& kReihen = kSlotRows;

std::size_t at(int index) { return static_cast<std::size_t>(index); }

} // namespace

TLevelGen::TLevelGen(const TSlotSprites& Bilder, int Anzahl)
{
    // Models: each row's six picture paths, then one draw per slot of the row.
    constexpr int modelsPerRow = static_cast<int>(bilddateien::kCarModels.size());
    for (std::size_t r = 0; r < kReihen.size(); ++r) {
        const SlotRow& reihe = kReihen[r];
        const int firstModel = 1 + static_cast<int>(r) * modelsPerRow;
        const char letter = slotLetter(reihe.first);
        for (int i = 0; i < modelsPerRow; ++i)
            Bilddateien[at(firstModel + i)] =
                QString::fromStdString(bilddateien::carFile(letter, bilddateien::kCarModels[at(i)]));
        for (int k = reihe.first; k <= reihe.last; ++k)
            Modell[at(k)] = firstModel + rng::random(modelsPerRow);
    }

    // Free slots: draw a position among the n slots still eligible, mark that slot, close the gap.
    for (int p = kFirstSlot; p <= kLastSlot; ++p)
        Restliste[at(p)] = p;
    int n = kSlotCount;
    for (int i = 0; i < Anzahl && n >= 1; ++i) {
        const int p = kFirstSlot + rng::random(n);
        Platz_frei[at(Restliste[at(p)])] = 1;
        for (int q = p; q <= n; ++q)
            Restliste[at(q)] = Restliste[at(q + 1)];
        --n;
    }

    // Show the lot: a slot is taken (shown) only once its picture is loaded, so a picture that fails
    // leaves it and the slots after it free, and the level never has fewer free slots than cars. The
    // free slots get their picture too.
    Platzbilder = Bilder;
    for (int k = kFirstSlot; k <= kLastSlot; ++k)
        Platzbilder.slot(k).setVisible(false);
    for (int k = kFirstSlot; k <= kLastSlot; ++k) {
        Platzbilder.slot(k).loadPicture(Dateiname(k));
        Platzbilder.slot(k).setVisible(Frei(k) == 0);
    }
}

QString TLevelGen::Dateiname(int Platz) const { return Bilddateien.at(at(Modell.at(at(Platz)))); }

int TLevelGen::Frei(int Platz) const { return Platz_frei.at(at(Platz)); }

int TLevelGen::GetModell(int Platz) const { return Modell.at(at(Platz)); }
