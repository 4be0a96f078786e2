// The game window with its controls, the game state and the game's per-level objects.
#pragma once

#include "lot/Slots.h"
#include "toolkit/Timer.h"
#include "toolkit/Window.h"

class TFSpiel : public tk::Window {
public:
    TFSpiel();

    // Controls, in creation order (the slot sprites are in Image, in slot order).
    tk::Sprite* ISpielfeld;
    tk::Sprite* IAuto;
    TSlotSprites Image;
    tk::Sprite* IHarry;
    tk::Sprite* IOma;
    tk::Sprite* IHarrysAuto;
    tk::Sprite* IHarrysAuto2;
    tk::Bevel* Bevel1;
    tk::Label* LZeit;
    tk::Label* LLeben;
    tk::Label* LPunkte;
    tk::Label* LScore;
    tk::Label* LLeveltext;
    tk::Label* LLevel;
    tk::Label* LLeben1;
    tk::Sprite* IPlayer;
    tk::Sprite* IGameOver;
    tk::Timer Timer1;

    // Game state.
    char Richtung = '\0';
    int Tempo = 0;
    int Grundtempo = 0;
    int Autos_offen = 0;
    int Autos_pro_Level = 0;
    int Punktestand = 0;
    int Level = 0;
    bool Im_Auto = false;

    void FormCreate(QObject* Sender);
};
