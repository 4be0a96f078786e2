// "highscores.dat" in the working directory: read by its name, and saved under the folder's lock without
// ever writing through a link.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/PosixFile.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

inline constexpr const char* kHighscoreDatei = "highscores.dat";
// A save writes the new table here first and then renames it onto the table. Under the lock no other game
// saves in the folder, so a file of this name is what a save cut off left behind, and goes.
inline constexpr const char* kHighscoreNeu = "highscores.dat.neu";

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
    AnderesSpiel,   // another game held the folder's lock for the whole wait
    KeineSperre,    // the folder cannot be locked (a file system without locks)
    OrdnerUnlesbar, // the folder may not be read, and the lock needs it open for reading
    RechteVerloren, // the new table cannot be given the old one's mode, owner or group
    NeuVersperrt,   // kHighscoreNeu is there and cannot be removed (a folder, say)
    LinkKreis,      // the name is a link that leads round in a circle (or through too many links)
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
};

// What stands at the name in the folder `ordner` (the working directory by default).
HighscoreInhalt leseHighscoreDatei(int ordner = AT_FDCWD);

// The lock every save holds from reading the table to replacing it: an exclusive lock (flock) on the
// working directory itself. Every game that may read the folder can take it, also in a folder it may not
// write, whatever the files in it are or whose they are; so no save ever runs without it, and under it no
// other game is saving there. Closing the folder releases it, also when the game is killed.
class HighscoreSperre {
public:
    // Takes the lock if it is free, without waiting. Empty when it is not taken: `warum` is AnderesSpiel
    // while another game holds it, else why the folder cannot be locked.
    static std::optional<HighscoreSperre> nehmen(HighscoreFehler& warum);

    // The locked folder: the save reads and writes the table in it, whatever the working directory is by then.
    int ordner() const { return ordner_.get(); }

private:
    explicit HighscoreSperre(tk::FileDescriptor ordner) : ordner_(std::move(ordner)) {}
    tk::FileDescriptor ordner_;
};

// Makes the bytes to save from what the file holds under the lock.
using HighscoreNeu = std::function<QByteArray(const HighscoreInhalt& jetzt)>;

// What a save left at the name.
struct HighscoreErgebnis {
    enum class Stand {
        Alt,    // the table as it was: every failed save but the two below
        Neu,    // the new bytes: a save that succeeded, or a rewrite in place that failed after its write and
                // whose old bytes could not be put back
        Anders, // a rewrite in place that failed and could not be put back, holding neither: see `jetzt`
    };
    HighscoreFehler fehler = HighscoreFehler::Keiner;
    Stand stand = Stand::Alt;
    // For Anders: what the name holds now, read back under the lock.
    HighscoreInhalt jetzt;
};

// Saves under the lock: reads the table, makes the bytes from it, writes them to kHighscoreNeu with the old
// table's group (as root its owner too; a first table of root's gets the folder's owner and group), gives it
// the old table's mode after the write (a write clears set-id bits; a first table gets the umask's, never
// writable by group or others), flushes it to the disk and renames it onto the name: a link there is
// replaced, what it leads to is never opened. A table that cannot be read, and one the player may not write,
// are never replaced; every failure leaves the old table whole. Only a folder that takes no new file has its
// table rewritten in place, and only a regular file of the player's with one link: when a step after the
// write fails, the bytes it overwrote are put back and read back to tell which table the file now holds.
HighscoreErgebnis speichereHighscoreDatei(const HighscoreSperre& sperre, const HighscoreNeu& neu);

// How long a game waits for another game's save before it gives up and says so.
inline constexpr std::chrono::seconds kHighscoreWartezeit{30};

// The steps of a save that tests make fail as a disk or a kernel would; 0: the step runs as it is. Each try of
// the lock is a step Sperren; the write of the new bytes (and of the old ones put back after a failure in
// place), their cut to length and their flush to the disk are Schreiben, Kuerzen and Sichern.
enum class HighscoreSchritt { Sperren, Ansehen, Anlegen, Besitzer, Modus, Schreiben, Kuerzen, Sichern };

// Points at which tests make a save fail or wait; empty in the game.
struct HighscoreEingriffe {
    // Before a step: an errno to fail it with, or 0.
    std::function<int(HighscoreSchritt)> fehler;
    // Right before the table is replaced (renamed onto, or written in place).
    std::function<void()> vorDemErsetzen;
    // The wait for another game's save, kHighscoreWartezeit in the game.
    std::chrono::milliseconds wartezeit = kHighscoreWartezeit;
};
HighscoreEingriffe& highscoreEingriffe();
