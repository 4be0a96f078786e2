// The game window: its controls, the game state, level set-up, keyboard control and the game tick,
// and the module-level references to the current level's objects.
#pragma once

#include "lot/Slots.h"
#include "toolkit/Timer.h"
#include "toolkit/Window.h"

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

    void FormCreate(QObject* Sender);
    void Spielaufbau();
    void neues_auto();
    void FormKeyDown(QObject* Sender, int Key, tk::ShiftState Shift);
    void Timer1Timer(QObject* Sender);

    // False while an object that keys and ticks use does not exist yet (a first set-up that stopped
    // part-way): keys and ticks then do nothing.
    bool Bereit() const;

private:
    void Spielende();
};

// The game window and the current level's objects; each level set-up replaces the objects.
extern TFSpiel* FSpiel;
extern std::unique_ptr<TAutomotion> Automotion;
extern std::unique_ptr<THarryMotion> HarryMotion;
extern std::unique_ptr<TOmaHarryMotion> OmaHarryMotion;
extern std::unique_ptr<TLevelGen> LevelGen;
extern std::unique_ptr<TKollision> Kollision;
extern std::unique_ptr<TStatusLeiste> StatusLeiste;
extern std::unique_ptr<TPunkte> Punkte;
extern std::unique_ptr<TFHighscore> Highscore;
extern std::unique_ptr<TPlayermotion> Playermotion;
