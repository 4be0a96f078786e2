// The collision tests: parking in a free slot or running into a parked car, and the player touching a figure.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lot/UKollision.h"

#include "facts/Pictures.h"
#include "toolkit/Sprite.h"

#include <QString>
#include <cstdlib>

namespace {

// Whether the player's box, reference point (X + m, Y + m) and half-size m, overlaps the figure's box
// of the figure's own size at FX, FY.
bool touches(int X, int Y, int m, const tk::Sprite& figure, int FX, int FY)
{
    const int hw = figure.width() / 2;
    const int hh = figure.height() / 2;
    return std::abs((X + m) - (FX + hw)) < hw + m && std::abs((Y + m) - (FY + hh)) < hh + m;
}

} // namespace

TKollision::TKollision(tk::Sprite& Auto, tk::Sprite& Harry, tk::Sprite& Oma, tk::Sprite& HarrysAuto,
                       tk::Sprite& HarrysAuto2)
    : AutoBild(&Auto), HarryBild(&Harry), OmaBild(&Oma), HarrysAutoBild(&HarrysAuto), HarrysAuto2Bild(&HarrysAuto2)
{}

int TKollision::Rand() const { return AutoBild->width() / 2 - 5; }

bool TKollision::Parken(int X, int Y, const TSlotSprites& Platzbilder, bool& Crash)
{
    Crash = false;
    bool parked = false;
    const int m = Rand();
    // Every slot is visited, even after a hit.
    for (int k = kFirstSlot; k <= kLastSlot; ++k) {
        tk::Sprite& slot = Platzbilder.slot(k);
        if (std::abs(X - slot.left()) >= 2 * m || std::abs(Y - slot.top()) >= 2 * m)
            continue;
        if (slot.visible()) {
            Crash = true;
        } else {
            slot.loadPicture(QString::fromStdString(bilddateien::carFile(slotLetter(k), bilddateien::kPlayerModel)));
            slot.setVisible(true);
            parked = true;
        }
    }
    return parked;
}

bool TKollision::Unfall(int X, int Y, int HarryX, int HarryY, int OmaX, int OmaY, int HarrysAutoX, int HarrysAutoY,
                        int HarrysAuto2X, int HarrysAuto2Y) const
{
    const int m = Rand();
    return touches(X, Y, m, *HarryBild, HarryX, HarryY) || touches(X, Y, m, *OmaBild, OmaX, OmaY)
           || touches(X, Y, m, *HarrysAutoBild, HarrysAutoX, HarrysAutoY)
           || (HarrysAuto2Bild->visible() && touches(X, Y, m, *HarrysAuto2Bild, HarrysAuto2X, HarrysAuto2Y));
}
