// The table of "highscores.dat": its byte layout (ten 32-byte records), the Windows-1252 text of the names,
// and the rule that gives a new result its rank.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scores/HighscoreEintrag.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <string>
#include <string_view>

inline constexpr int kHighscorePlaetze = 10;
inline constexpr int kHighscoreNameMax = 20;
inline constexpr qsizetype kHighscoreRecordSize = 32;
inline constexpr qsizetype kHighscoreFileSize = kHighscorePlaetze * kHighscoreRecordSize;

using THighscoreTabelle = std::array<THighscoreEintrag, kHighscorePlaetze>;

// The entry of a rank that holds no result: the name "- - - - -" (five hyphens, single blanks between),
// level 0, score 0. Every rank starts with it before the file is read.
inline constexpr std::string_view kLeererName = "- - - - -";
THighscoreEintrag leererEintrag();
// Ten default entries.
THighscoreTabelle leereTabelle();

// Puts a result into the table: at the first rank, counting from 1, whose score is lower (an equal score
// keeps its place above the new one); the entries from there move down one rank whole, the last leaves
// the table, and the rank takes the level and score while its name stays the former holder's. Returns the
// rank, or 0, changing nothing, for a score of 0 or less or one no rank holds a lower score than.
int einreihen(THighscoreTabelle& tabelle, int Level, int Score);

// One record: length byte, 20 name bytes, 3 gap bytes, level and score as little-endian signed 32-bit.
// Unused name bytes and the gap are zero; a name longer than 20 bytes is cut to 20.
QByteArray encodeHighscoreRecord(const THighscoreEintrag& eintrag);
// Ranks 1 to 10 in order: always 320 bytes.
QByteArray encodeHighscores(const THighscoreTabelle& tabelle);

// One record from its first 32 bytes; a length above 20 counts as 20. The record must hold 32 bytes.
THighscoreEintrag decodeHighscoreRecord(QByteArrayView record);
// The whole records in the bytes, at most ten, into ranks 1, 2, ... in the order they come; a trailing
// partial record is ignored and ranks without a record keep their entries. Returns the records taken.
int decodeHighscores(QByteArrayView bytes, THighscoreTabelle& tabelle);

// Text to Windows-1252 bytes, one per character; a character the code page cannot hold becomes '?'.
std::string toWindows1252(QStringView text);
// Windows-1252 bytes to text. The five bytes the code page leaves undefined (81, 8D, 8F, 90, 9D) become
// the C1 control characters of the same number, so that every byte survives a round trip.
QString fromWindows1252(std::string_view bytes);
