// The score counter shown in the status panel, and the record of one highscore entry.
#pragma once

#include "toolkit/Label.h"

#include <string>

// One entry of the highscore table and one record of "highscores.dat".
struct THighscoreEintrag {
    std::string Name; // at most 20 characters, one Windows-1252 byte each
    int Level = 0;
    int Score = 0;

    bool operator==(const THighscoreEintrag&) const = default;
};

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
