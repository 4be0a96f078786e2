// "highscores.dat" in the working directory: read by its name, saved without ever writing through a link,
// and the lock under which a game reads the table again and saves it in one go.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/PosixFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <chrono>
#include <functional>

inline constexpr const char* kHighscoreDatei = "highscores.dat";
inline constexpr const char* kHighscoreSperre = "highscores.lock";

// Why a table could not be read or saved; Keiner when it was.
enum class HighscoreFehler {
    Keiner,
    LesenVerboten,  // the table is there, but the player may not read it
    Lesefehler,     // the table is there, but reading it failed
    NichtErlaubt,   // the player may not write the table (or the folder refuses it)
    OrdnerGesperrt, // the folder takes no new file and the table cannot be rewritten in place
    KeinPlatz,      // the disk or the player's quota is full
    ZuVieleDateien, // no descriptor left
    KeineDatei,     // a folder stands at the name
    Unruhig,        // other games changed the table again and again during the save
    Schreibfehler,  // any other error
};

// The reason in the words of the error box, after "konnte nicht gespeichert werden: ".
QString highscoreFehlerText(HighscoreFehler fehler);

// What stands at the name now.
struct HighscoreInhalt {
    enum class Art {
        Tabelle,      // a regular file (a link to one is followed): `bytes` holds its first ten records at most
        Fehlt,        // nothing of that name, or a link into nothing
        KeineTabelle, // a folder, a pipe, a device, or a link to one: never opened
        Unlesbar,     // a table that cannot be read: `fehler` says why, and it is never replaced
    };
    Art art = Art::Fehlt;
    QByteArray bytes;
    HighscoreFehler fehler = HighscoreFehler::Keiner;

    bool operator==(const HighscoreInhalt&) const = default;
};

HighscoreInhalt leseHighscoreDatei();

// Makes the bytes to save from what the file holds at the moment (called again when the file changed
// during the save; the last call's bytes are the ones saved).
using HighscoreNeu = std::function<QByteArray(const HighscoreInhalt& jetzt)>;

// Saves the bytes as the whole file. They go to a new file beside it under a random name, which is flushed
// to the disk and renamed onto the name: a link there is replaced, what it leads to is never opened; a
// replaced file keeps its mode, owner and group (a game run as root makes a new table the folder owner's);
// just before the rename the file is read again, and if another game changed it the bytes are made anew
// from it. A table that cannot be read, and one the player may not write, are never replaced; every failure
// leaves the old file whole. Only a folder that takes no new file has its table rewritten in place, and
// only a regular file of the player's with one link. Temporary files of saves cut off (their process gone,
// or older than a minute) are removed first.
HighscoreFehler schreibeHighscoreDatei(const HighscoreNeu& neu);
HighscoreFehler schreibeHighscoreDatei(QByteArrayView bytes);

// An exclusive advisory lock on "highscores.lock" in the working directory, held from a successful
// versuchen() until the object goes: games in one folder save one after the other. A link of that name,
// or anything but a regular file, gives no lock file, and so does a folder in which it cannot be made.
class HighscoreSperre {
public:
    HighscoreSperre();

    // Whether there is a lock file to wait for.
    bool offen() const { return fd_.valid(); }
    // Takes the lock if it is free, without waiting; whether it is held now.
    bool versuchen();
    bool gehalten() const { return gehalten_; }

private:
    tk::FileDescriptor fd_; // closing it releases the lock
    bool gehalten_ = false;
};

// How long a game waits for the lock: as long as a slow disk may take to save (a temporary file older than
// this counts as left by a save cut off).
inline constexpr std::chrono::seconds kHighscoreSperrFrist{60};

// Points at which tests make a save fail or wait as a disk would; empty in the game.
struct HighscoreEingriffe {
    // Before the new file is made: an errno to fail making it with, or 0.
    std::function<int()> anlegen;
    // After the new file is on the disk, before the file is read again and the name replaced.
    std::function<void()> vorDemUmbenennen;
    // The wait for the lock, kHighscoreSperrFrist in the game.
    std::chrono::milliseconds sperrFrist = kHighscoreSperrFrist;
};
HighscoreEingriffe& highscoreEingriffe();
