// The table of "highscores.dat": byte layout, Windows-1252 text of the names, the rank of a new result.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/HighscoreCodec.h"

#include <QList>
#include <algorithm>
#include <cstdint>

namespace {

// Turns the score table into the file's bytes and back, gives new results their rank and converts
// names between text and Windows-1252. Encoding and decoding share the offsets below, so both
// directions change together. They copy a name's bytes unchanged; the conversion to and from text
// is a separate step in toWindows1252 and fromWindows1252, which share one table for 0x80 to 0x9F.
constexpr qsizetype kNameOffset = 1;
constexpr qsizetype kLevelOffset = 24;
constexpr qsizetype kScoreOffset = 28;

// Bytes 0x80 to 0x9F; the rest of the code page is Latin-1. Undefined bytes map to their C1 code point.
constexpr std::array<char16_t, 32> kC1Bereich{
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

void putInt32(QByteArray& out, qsizetype offset, int value)
{
    // Shifting the unsigned bits gives the same bytes on any host: 1000 is 0x3E8 and is stored as
    // E8 03 00 00.
    const auto bits = static_cast<std::uint32_t>(value);
    for (qsizetype i = 0; i < 4; ++i)
        out[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFFu);
}

int getInt32(QByteArrayView in, qsizetype offset)
{
    std::uint32_t bits = 0;
    // Without the step through unsigned char, a byte from 0x80 up could be sign-extended and set
    // the bits of the higher bytes.
    for (qsizetype i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[offset + i])) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

char toByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(static_cast<unsigned char>(c));
    // The position in the table gives the byte: the euro sign is entry 0 and becomes 0x80. U+0080
    // itself is not in the table and ends as '?'.
    for (std::size_t i = 0; i < kC1Bereich.size(); ++i)
        if (kC1Bereich[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

THighscoreEintrag leererEintrag() { return {.Name = std::string(kLeererName), .Level = 0, .Score = 0}; }

THighscoreTabelle leereTabelle()
{
    THighscoreTabelle tabelle;
    tabelle.fill(leererEintrag());
    return tabelle;
}

int einreihen(THighscoreTabelle& tabelle, int Level, int Score)
{
    if (Score <= 0)
        return 0;
    int platz = 1;
    // An equal score is passed over: with 500, 300, 300, 100 a new 300 gets rank 4. The scan
    // relies on scores that fall from rank to rank; it does not sort them.
    while (platz <= kHighscorePlaetze && tabelle[static_cast<std::size_t>(platz - 1)].Score >= Score)
        ++platz;
    if (platz > kHighscorePlaetze)
        return 0;
    // Runs from the bottom up, so that each entry is copied down before it is overwritten. For
    // rank 10 nothing moves.
    for (int r = kHighscorePlaetze; r > platz; --r)
        tabelle[static_cast<std::size_t>(r - 1)] = tabelle[static_cast<std::size_t>(r - 2)];
    THighscoreEintrag& neu = tabelle[static_cast<std::size_t>(platz - 1)];
    neu.Level = Level;
    neu.Score = Score;
    return platz;
}

QByteArray encodeHighscoreRecord(const THighscoreEintrag& eintrag)
{
    QByteArray out(kHighscoreRecordSize, '\0');
    // At most 20, so the length fits its single byte and the name ends before the gap.
    const auto length = std::min<std::size_t>(eintrag.Name.size(), kHighscoreNameMax);
    out[0] = static_cast<char>(length);
    std::copy_n(eintrag.Name.begin(), length, out.begin() + kNameOffset);
    putInt32(out, kLevelOffset, eintrag.Level);
    putInt32(out, kScoreOffset, eintrag.Score);
    return out;
}

QByteArray encodeHighscores(const THighscoreTabelle& tabelle)
{
    QByteArray out;
    out.reserve(kHighscoreFileSize);
    for (const THighscoreEintrag& eintrag : tabelle)
        out += encodeHighscoreRecord(eintrag);
    return out;
}

THighscoreEintrag decodeHighscoreRecord(QByteArrayView record)
{
    // Read as unsigned, a length byte of 0xFF is 255 and is cut to 20; as a signed char it could
    // be -1 and pass the upper limit.
    const auto length = std::min<qsizetype>(static_cast<unsigned char>(record[0]), kHighscoreNameMax);
    const QByteArrayView name = record.sliced(kNameOffset, length);
    return {.Name = std::string(name.data(), static_cast<std::size_t>(name.size())),
            .Level = getInt32(record, kLevelOffset),
            .Score = getInt32(record, kScoreOffset)};
}

int decodeHighscores(QByteArrayView bytes, THighscoreTabelle& tabelle)
{
    // Integer division drops a partial record: 100 bytes give 3 records, 400 bytes would give 12
    // and are capped at 10.
    const auto records = static_cast<int>(std::min<qsizetype>(bytes.size() / kHighscoreRecordSize, kHighscorePlaetze));
    for (int r = 0; r < records; ++r)
        tabelle[static_cast<std::size_t>(r)] =
            decodeHighscoreRecord(bytes.sliced(r * kHighscoreRecordSize, kHighscoreRecordSize));
    return records;
}

std::string toWindows1252(QStringView text)
{
    std::string out;
    // By code points, so that a character outside the basic plane gives one '?', not two.
    for (const char32_t c : text.toUcs4())
        out += toByte(c);
    return out;
}

QString fromWindows1252(std::string_view bytes)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char b : bytes) {
        // A plain char may be negative from 0x80 up and would then miss the range test and the
        // table index below.
        const auto byte = static_cast<unsigned char>(b);
        out += byte >= 0x80 && byte <= 0x9F ? QChar(kC1Bereich[byte - 0x80u]) : QChar(byte);
    }
    return out;
}
