// The highscore window: the ten best results, kept in "highscores.dat", and the entry of a new one.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/HighscoreCodec.h"
#include "scores/HighscoreDatei.h"
#include "scores/UPunkte.h"
#include "toolkit/Window.h"

#include <array>
#include <optional>

class TFHighscore : public tk::Window {
public:
    // Builds the hidden window from its layout, then runs FormCreate.
    explicit TFHighscore(tk::Window* Owner);

    // Default entries, then the file over them, then the labels.
    void FormCreate(tk::Window* Sender);
    // Reads "highscores.dat" from the working directory; a file that cannot be read leaves the table as it is.
    void Score_Laden();
    // Saves the table under the folder's lock, waiting while another game saves (the caption says so, events
    // run on): the result Eintragen entered goes into the table as the file holds it then, so that what another
    // game saved meanwhile stays, and the window shows the table saved. A failed save is shown in an error box
    // naming the file and the reason, once the lock is released, and leaves the old table as it was (where a
    // rewrite in place could not be put back, the box says what the file holds, and a result it holds is not
    // entered again). False when nothing was saved: it failed, or the window or the game was closed during the
    // wait.
    bool Score_Speichern();
    void Labels_schreiben();
    // Puts a result below all better or equal ones and shows the name field of its rank and the OK button.
    void Eintragen(int Level, int Score);
    // Takes the typed name (its first 20 characters) and saves the table; once it is saved the name fields and
    // the button go. When the save fails, the button stays for another try, and so does the name field while the
    // file lacks the result.
    void BOKClick(tk::Button* Sender);

    // The row controls of rank 1 to 10.
    tk::Label& NameLabel(int Platz) const { return *zeile(Platz).name; }
    tk::Label& LevelLabel(int Platz) const { return *zeile(Platz).level; }
    tk::Label& ScoreLabel(int Platz) const { return *zeile(Platz).score; }
    tk::EditField& NameEdit(int Platz) const { return *zeile(Platz).edit; }

    // Controls, in creation order.
    tk::Label* LPlatz;
    tk::Label* L1;
    tk::Label* L2;
    tk::Label* L3;
    tk::Label* L4;
    tk::Label* L5;
    tk::Label* L6;
    tk::Label* L7;
    tk::Label* L8;
    tk::Label* L9;
    tk::Label* L10;
    tk::Label* LName;
    tk::Label* L9Name;
    tk::Label* L8Name;
    tk::Label* L7Name;
    tk::Label* L6Name;
    tk::Label* L5Name;
    tk::Label* L4Name;
    tk::Label* L3Name;
    tk::Label* L2Name;
    tk::Label* L10Name;
    tk::Label* L1Name;
    tk::Label* LLevel;
    tk::Label* L9Level;
    tk::Label* L8Level;
    tk::Label* L7Level;
    tk::Label* L6Level;
    tk::Label* L5Level;
    tk::Label* L4Level;
    tk::Label* L3Level;
    tk::Label* L2Level;
    tk::Label* L10Level;
    tk::Label* L1Level;
    tk::Label* LScore;
    tk::Label* L9Score;
    tk::Label* L8Score;
    tk::Label* L7Score;
    tk::Label* L6Score;
    tk::Label* L5Score;
    tk::Label* L3Score;
    tk::Label* L10Score;
    tk::Label* L1Score;
    tk::Label* L4Score;
    tk::Label* L2Score;
    tk::EditField* E1Name;
    tk::EditField* E2Name;
    tk::EditField* E5Name;
    tk::EditField* E4Name;
    tk::EditField* E3name;
    tk::EditField* E6Name;
    tk::EditField* E7Name;
    tk::EditField* E8Name;
    tk::EditField* E9Name;
    tk::EditField* E10Name;
    tk::Button* BOK;

    // The table, rank r at index r - 1.
    THighscoreTabelle Eintraege;
    // Rank of the entry whose name is to be typed; 0 until Eintragen places one.
    int Neuer_Platz = 0;

private:
    // The folder's lock, waited for while another game holds it; empty when it cannot be had, `warum` then
    // says why (Keiner when the wait ended because the window or the game was closed).
    std::optional<HighscoreSperre> aufDieSperreWarten(HighscoreFehler& warum);
    // An error box for a failed save, naming the file and the reason (none for a save that failed for no reason:
    // the wait for the lock ended by a close).
    void melden(const HighscoreErgebnis& ergebnis);

    struct Zeile {
        tk::Label* name;
        tk::Label* level;
        tk::Label* score;
        tk::EditField* edit;
    };

    const Zeile& zeile(int Platz) const { return Zeilen.at(static_cast<std::size_t>(Platz - 1)); }

    std::array<Zeile, kHighscorePlaetze> Zeilen{};
    // The result Eintragen entered, with the name OK took, until a save keeps it.
    std::optional<THighscoreEintrag> Offen_;
    // While a save runs (it may wait for the lock, and events run meanwhile).
    bool Speichert_ = false;
};
