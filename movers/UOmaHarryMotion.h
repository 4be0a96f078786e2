// Oma on the pavement and Harry's two cars on the road, on fixed routes paced by tick counters.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Sprite.h"

// The figures' places and visibility are kept in their pictures alone; only the left edges change.
class TOmaHarryMotion {
public:
    TOmaHarryMotion(tk::Sprite& OmaBild, tk::Sprite& HarrysAutoBild, tk::Sprite& HarrysAuto2Bild);
    // Stores the pictures and sets both counters to 1; moves nothing.
    void Create(tk::Sprite& OmaBild, tk::Sprite& HarrysAutoBild, tk::Sprite& HarrysAuto2Bild);

    // One tick of Oma: 5 pixels left on every ninth call, then a pause after her pass.
    void Oma_gehen();
    // One tick of both cars: once started, 2 pixels on every call; the first car, then the second, then a pause.
    void Autos_fahren();

    int GetOmaX() const { return OmaBild->left(); }
    int GetOmaY() const { return OmaBild->top(); }
    int GetHarrysAutoX() const { return HarrysAutoBild->left(); }
    int GetHarrysAutoY() const { return HarrysAutoBild->top(); }
    int GetHarrysAuto2X() const { return HarrysAuto2Bild->left(); }
    int GetHarrysAuto2Y() const { return HarrysAuto2Bild->top(); }
    tk::Sprite& GetOmaBild() const { return *OmaBild; }
    tk::Sprite& GetHarrysAutoBild() const { return *HarrysAutoBild; }
    tk::Sprite& GetHarrysAuto2Bild() const { return *HarrysAuto2Bild; }

    int GetOma_Takt() const { return Oma_Takt; }
    int GetAuto_Takt() const { return Auto_Takt; }

private:
    tk::Sprite* OmaBild = nullptr;
    tk::Sprite* HarrysAutoBild = nullptr;
    tk::Sprite* HarrysAuto2Bild = nullptr;
    // 1..9 a short wait, 10 moving, 11..499 the pause after a pass; 500 starts over at 1.
    int Oma_Takt = 1;
    int Auto_Takt = 1;
};
