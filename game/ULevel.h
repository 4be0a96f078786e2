// The game window: its controls, the game state, level set-up, keyboard control and the game tick,
// and the module-level references to the current level's objects.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lot/Slots.h"
#include "toolkit/Timer.h"
#include "toolkit/Window.h"

#include <exception>
#include <memory>

class TAutomotion;
class THarryMotion;
class TOmaHarryMotion;
class TLevelGen;
class TKollision;
class TStatusLeiste;
class TPunkte;
class TFHighscore;
class TPlayermotion;

class TFSpiel : public tk::Window {
public:
    TFSpiel();
    ~TFSpiel() override;

    // Controls, in creation order; the slot sprites are in Image, in slot order.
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

    void FormCreate(tk::Window* Sender);
    void Spielaufbau();
    void neues_auto();
    void FormKeyDown(tk::Window* Sender, int Key, tk::ShiftState Shift);
    void Timer1Timer(tk::Timer* Sender);

    // False while an object that keys and ticks use does not exist (a first set-up ended by an error other
    // than a picture's, which never ends one): keys and ticks then do nothing.
    bool Bereit() const;

private:
    void Spielende();
    // A picture that failed in a level set-up: the level's ticks wait until the player has confirmed the box,
    // which stands over the shown game window (before the window's first show, it waits for that).
    void Einrichtungsfehler(const std::exception_ptr& Fehler);
    void Einrichtungsfehler_zeigen();
    QString Einrichtungsfehler_;
    // The keys in the car and on foot; the car's turn and its step forward.
    void Taste_im_Auto(int Key);
    void Taste_zu_Fuss(int Key);
    void Auto_drehen(int Key);
    void Auto_vorwaerts();

    // The level's objects, owned by the window that made them, so that none outlives it (not even when
    // the program ends by exit() from inside the event loop, as Qt ends it when the display goes away).
    // The module-level references below point at these.
    struct Levelobjekte {
        std::unique_ptr<TAutomotion> Automotion;
        std::unique_ptr<THarryMotion> HarryMotion;
        std::unique_ptr<TOmaHarryMotion> OmaHarryMotion;
        std::unique_ptr<TLevelGen> LevelGen;
        std::unique_ptr<TKollision> Kollision;
        std::unique_ptr<TStatusLeiste> StatusLeiste;
        std::unique_ptr<TPunkte> Punkte;
        std::unique_ptr<TFHighscore> Highscore;
        std::unique_ptr<TPlayermotion> Playermotion;
    };
    Levelobjekte Eigene_;
};

// The game window and the current level's objects; each level set-up replaces the objects. They refer to
// what the window owns and own nothing; a window that goes away clears those that refer to its objects.
extern TFSpiel* FSpiel;
extern TAutomotion* Automotion;
extern THarryMotion* HarryMotion;
extern TOmaHarryMotion* OmaHarryMotion;
extern TLevelGen* LevelGen;
extern TKollision* Kollision;
extern TStatusLeiste* StatusLeiste;
extern TPunkte* Punkte;
extern TFHighscore* Highscore;
extern TPlayermotion* Playermotion;
