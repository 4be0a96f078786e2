// Oma on the pavement and Harry's two cars on the road, on fixed routes paced by tick counters.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "movers/UOmaHarryMotion.h"

#include "facts/Field.h"

namespace {

constexpr int Bewegen = 10;   // the counter value at which a figure moves
constexpr int Pause = 11;     // the counter value that starts the pause after a pass
constexpr int Neustart = 500; // the counter value that starts a new wait at 1

constexpr int OmaSchritt = 5;
constexpr int OmaEnde = 64; // at or left of this Oma's pass is over
constexpr int OmaStart = spielfeld::kOmaStart.left;
constexpr int Auto1Start = spielfeld::kHarrysCarStart.left;

constexpr int AutoSchritt = 2;
constexpr int Auto1Ende = -800; // the first car travels hidden down to here
constexpr int Auto2Ende = 608;  // the second car's pass is over once it is right of this
constexpr int Auto2Start = 32;  // where the second car waits after a pass

// The shared tail of both counters: count through the pause, then start over.
void Weiterzaehlen(int& Takt)
{
    if (Takt > Bewegen && Takt < Neustart)
        ++Takt;
    if (Takt >= Neustart)
        Takt = 1;
}

} // namespace

TOmaHarryMotion::TOmaHarryMotion(tk::Sprite& AOmaBild, tk::Sprite& AHarrysAutoBild, tk::Sprite& AHarrysAuto2Bild)
{
    Create(AOmaBild, AHarrysAutoBild, AHarrysAuto2Bild);
}

void TOmaHarryMotion::Create(tk::Sprite& AOmaBild, tk::Sprite& AHarrysAutoBild, tk::Sprite& AHarrysAuto2Bild)
{
    OmaBild = &AOmaBild;
    HarrysAutoBild = &AHarrysAutoBild;
    HarrysAuto2Bild = &AHarrysAuto2Bild;
    Oma_Takt = 1;
    Auto_Takt = 1;
}

void TOmaHarryMotion::Oma_gehen()
{
    if (Oma_Takt < Bewegen)
        ++Oma_Takt;
    if (Oma_Takt == Bewegen) {
        if (OmaBild->left() > OmaEnde) {
            OmaBild->setVisible(true);
            OmaBild->setLeft(OmaBild->left() - OmaSchritt);
            Oma_Takt = 1;
        }
        // Also right after the step above: the step that reaches the end hides her at once.
        if (OmaBild->left() <= OmaEnde) {
            OmaBild->setVisible(false);
            OmaBild->setLeft(OmaStart);
            Oma_Takt = Pause;
        }
    }
    Weiterzaehlen(Oma_Takt);
}

void TOmaHarryMotion::Autos_fahren()
{
    if (Auto_Takt < Bewegen)
        ++Auto_Takt;
    // Unlike Oma's, this counter stays at 10 while the cars move: a step on every call.
    if (Auto_Takt == Bewegen) {
        if (HarrysAutoBild->left() > Auto1Ende) {
            HarrysAutoBild->setVisible(true);
            HarrysAutoBild->setLeft(HarrysAutoBild->left() - AutoSchritt);
            if (HarrysAutoBild->left() <= 0)
                HarrysAutoBild->setVisible(false); // off the road, still travelling
        }
        // Also on the call on which the first car reaches the end: the second car starts at once.
        if (HarrysAutoBild->left() <= Auto1Ende) {
            if (HarrysAuto2Bild->left() > Auto2Ende) {
                HarrysAuto2Bild->setVisible(false);
                HarrysAutoBild->setLeft(Auto1Start);
                HarrysAuto2Bild->setLeft(Auto2Start);
                Auto_Takt = Pause;
            } else {
                HarrysAuto2Bild->setVisible(true);
                HarrysAuto2Bild->setLeft(HarrysAuto2Bild->left() + AutoSchritt);
            }
        }
    }
    Weiterzaehlen(Auto_Takt);
}
