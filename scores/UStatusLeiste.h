// The level clock (three minutes counted down in game ticks), the credits and the game-over picture.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Label.h"
#include "toolkit/Sprite.h"

class TStatusLeiste {
public:
    TStatusLeiste(tk::Label& ZeitLabel, tk::Label& CreditLabel, tk::Sprite& GameOverBild);

    // Full three minutes, flag down, credits 1 and "1" in the credits label; the clock label stays as it is.
    void Create(tk::Label& ZeitLabel, tk::Label& CreditLabel, tk::Sprite& GameOverBild);

    // One game tick: a second step on every 101st call; the clock label is written on every call.
    void Uhr_Takt();
    // True once after the time ran out; clears the flag either way.
    bool Zeit_um();
    // Loads "GameOver.bmp" into the game-over image; a load error (tk::Error) goes to the caller.
    void Credit_weg();

    int GetCredits() const { return Credits; }
    int GetMinuten() const { return Minuten; }
    int GetSekunden() const { return Sekunden; }
    tk::Label& GetZeitLabel() const { return *ZeitLabel; }

private:
    tk::Label* ZeitLabel = nullptr;
    tk::Label* CreditLabel = nullptr;
    int Minuten = 0;
    int Sekunden = 0;
    int Takte = 0; // calls counted towards the next second step, 0 to 100
    int Credits = 0;
    bool Zeit_abgelaufen = false;
    tk::Sprite* GameOverBild = nullptr;
};
