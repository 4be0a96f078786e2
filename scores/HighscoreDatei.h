// "highscores.dat" in the working directory: read by its name, saved without ever writing through a link,
// and the lock under which a game reads the table again and saves it in one go.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

inline constexpr const char* kHighscoreDatei = "highscores.dat";
inline constexpr const char* kHighscoreSperre = "highscores.lock";

// The file's first bytes, at most the ten records of a table (a failed read ends with those read so far).
// No file of that name (a dangling link included): no bytes. A name that is neither a regular file nor a
// link to one, or a file that cannot be opened: nothing.
std::optional<QByteArray> leseHighscoreDatei();

// Writes the bytes as the whole file. They go to a new file beside it, which is flushed to the disk and
// then renamed onto the name: the name becomes a file of its own (a link there is replaced, what it leads
// to is never opened), a failed save leaves the old file whole and no new file behind, and a replaced file
// keeps its mode. An existing file the player may not write is not replaced. Only where no new file can be
// made in the folder (a read-only folder) is a regular file of that name (never a link) rewritten in
// place. Returns whether the file now holds the bytes; nothing is reported.
bool schreibeHighscoreDatei(QByteArrayView bytes);

// An exclusive advisory lock on "highscores.lock" in the working directory, held from a successful
// construction until the object goes: games in one folder save one after the other. Tried for up to two
// seconds. A link of that name, or anything but a regular file, gives no lock, and so does a folder in
// which the lock file cannot be made.
class HighscoreSperre {
public:
    HighscoreSperre();
    ~HighscoreSperre();
    HighscoreSperre(const HighscoreSperre&) = delete;
    HighscoreSperre& operator=(const HighscoreSperre&) = delete;

    bool gehalten() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
