// Tests of the highscore file's byte layout and of the Windows-1252 names, in memory.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/HighscoreCodec.h"

#include <QtEndian>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>

namespace {

QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out += static_cast<char>(v);
    return out;
}

QByteArray defaultRecord()
{
    return bytesOf({0x09, 0x2D, 0x20, 0x2D, 0x20, 0x2D, 0x20, 0x2D, 0x20, 0x2D}) + QByteArray(22, '\0');
}

// A table whose every entry differs from anything a decode writes, to see which ranks were touched.
THighscoreTabelle marked()
{
    THighscoreTabelle t;
    for (std::size_t i = 0; i < t.size(); ++i)
        t[i] = {.Name = "alt" + std::to_string(i + 1), .Level = -1, .Score = -1};
    return t;
}

// Records "R1", "R2", ... with level r and score 100 r.
QByteArray records(int count)
{
    QByteArray out;
    for (int r = 1; r <= count; ++r)
        out += encodeHighscoreRecord({.Name = "R" + std::to_string(r), .Level = r, .Score = 100 * r});
    return out;
}

} // namespace

TEST(HighscoreCodec, DefaultEntryIsStoredAsItsTenBytesAndZeros)
{
    EXPECT_EQ(encodeHighscoreRecord(leererEintrag()), defaultRecord()); // the bytes written by hand
}

TEST(HighscoreCodec, RecordLayoutIsLengthNameGapLevelScoreLittleEndian)
{
    const QByteArray expected = bytesOf({0x03, 'M', 'a', 'x'}) + QByteArray(17, '\0') + QByteArray(3, '\0')
                                + bytesOf({0x07, 0x00, 0x00, 0x00}) + bytesOf({0x04, 0x03, 0x02, 0x01});
    EXPECT_EQ(encodeHighscoreRecord({.Name = "Max", .Level = 7, .Score = 0x01020304}), expected);

    const QByteArray negative = encodeHighscoreRecord({.Name = "", .Level = -2, .Score = INT32_MIN});
    EXPECT_EQ(negative, QByteArray(24, '\0') + bytesOf({0xFE, 0xFF, 0xFF, 0xFF}) + bytesOf({0, 0, 0, 0x80}));
}

TEST(HighscoreCodec, NameOfTwentyBytesFillsTheFieldAndLongerIsCut)
{
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    const QByteArray full = encodeHighscoreRecord({.Name = twenty, .Level = 1, .Score = 2});
    EXPECT_EQ(full.left(21), bytesOf({20}) + QByteArray::fromStdString(twenty));
    EXPECT_EQ(full.mid(21, 3), QByteArray(3, '\0'));
    EXPECT_EQ(encodeHighscoreRecord({.Name = twenty + "UVWXY", .Level = 1, .Score = 2}), full);
}

TEST(HighscoreCodec, TableIsTenRecordsInRankOrder)
{
    THighscoreTabelle t = leereTabelle();
    t[0] = {.Name = "Eins", .Level = 4, .Score = 90};
    t[9] = {.Name = "Zehn", .Level = 1, .Score = 10};
    const QByteArray bytes = encodeHighscores(t);
    ASSERT_EQ(bytes.size(), 320);
    EXPECT_EQ(bytes.left(32), encodeHighscoreRecord(t[0]));
    for (int r = 2; r <= 9; ++r)
        EXPECT_EQ(bytes.mid(qsizetype{32} * (r - 1), 32), defaultRecord()) << "rank " << r;
    EXPECT_EQ(bytes.right(32), encodeHighscoreRecord(t[9]));
}

// Whole records only, at most ten; ranks without a record keep what they held.
TEST(HighscoreCodec, DecodeTakesWholeRecordsUpToTen)
{
    struct Case {
        QByteArray bytes;
        int taken;
    };
    const Case cases[] = {
        {QByteArray(), 0},         {records(1).left(31), 0}, {records(1), 1},   {records(3), 3},
        {records(4).left(100), 3}, {records(10), 10},        {records(11), 10}, {records(12) + QByteArray(5, 'x'), 10},
    };
    for (const Case& c : cases) {
        THighscoreTabelle t = marked();
        const THighscoreTabelle before = t;
        EXPECT_EQ(decodeHighscores(c.bytes, t), c.taken) << c.bytes.size() << " bytes";
        for (int r = 1; r <= 10; ++r) {
            const THighscoreEintrag& e = t[static_cast<std::size_t>(r - 1)];
            if (r <= c.taken)
                EXPECT_EQ(e, (THighscoreEintrag{"R" + std::to_string(r), r, 100 * r})) << "rank " << r;
            else
                EXPECT_EQ(e, before[static_cast<std::size_t>(r - 1)]) << "rank " << r;
        }
    }
}

// The length byte says how many name bytes count: 0..20 as is, anything above as 20; the rest is ignored.
TEST(HighscoreCodec, NameLengthAboveTwentyCountsAsTwenty)
{
    struct Case {
        int lengthByte;
        std::size_t used;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {9, 9}, {20, 20}, {21, 20}, {255, 20}};
    QByteArray record(32, '\0');
    for (int i = 1; i <= 23; ++i)
        record[i] = static_cast<char>('a' + i - 1); // name bytes and gap all non-zero
    const std::string letters = "abcdefghijklmnopqrst";
    for (const Case& c : cases) {
        record[0] = static_cast<char>(c.lengthByte);
        EXPECT_EQ(decodeHighscoreRecord(record).Name, letters.substr(0, c.used)) << "length " << c.lengthByte;
    }
}

// Random bytes give arbitrary levels and scores, taken as they are and in file order.
TEST(HighscoreCodec, RandomBytesAreTakenUncheckedAndUnsorted)
{
    std::mt19937 rng(20240611u);
    for (int round = 0; round < 50; ++round) {
        QByteArray bytes(static_cast<qsizetype>(rng() % 400), '\0');
        for (char& b : bytes)
            b = static_cast<char>(rng() & 0xFF);
        THighscoreTabelle t = marked();
        const int taken = decodeHighscores(bytes, t);
        ASSERT_EQ(taken, std::min<int>(static_cast<int>(bytes.size() / 32), 10));
        for (int r = 0; r < taken; ++r) {
            const char* rec = bytes.constData() + qsizetype{32} * r;
            const THighscoreEintrag& e = t[static_cast<std::size_t>(r)];
            EXPECT_EQ(e.Level, qFromLittleEndian<qint32>(rec + 24));
            EXPECT_EQ(e.Score, qFromLittleEndian<qint32>(rec + 28));
            const auto length = std::min<std::size_t>(static_cast<unsigned char>(rec[0]), 20);
            EXPECT_EQ(e.Name, std::string(rec + 1, length));
        }
    }
}

TEST(HighscoreCodec, AsciiLettersAndDigitsPassUnchanged)
{
    QString all;
    for (char c = 'A'; c <= 'Z'; ++c)
        all += QChar(c);
    for (char c = 'a'; c <= 'z'; ++c)
        all += QChar(c);
    for (char c = '0'; c <= '9'; ++c)
        all += QChar(c);
    const std::string bytes = toWindows1252(all);
    EXPECT_EQ(bytes, all.toStdString());
    EXPECT_EQ(fromWindows1252(bytes), all);
}

// Characters of the code page, inside and outside the 0x80..0x9F block, both ways.
TEST(HighscoreCodec, CodePageCharactersMapToTheirBytes)
{
    struct Case {
        char16_t character;
        unsigned char byte;
    };
    const Case cases[] = {
        {u'\u20AC', 0x80}, {u'\u201A', 0x82}, {u'\u0160', 0x8A}, {u'\u017D', 0x8E}, {u'\u2018', 0x91},
        {u'\u2122', 0x99}, {u'\u017E', 0x9E}, {u'\u0178', 0x9F}, {u'\u00A0', 0xA0}, {u'\u00C4', 0xC4},
        {u'\u00DF', 0xDF}, {u'\u00E9', 0xE9}, {u'\u00FC', 0xFC}, {u'\u00FF', 0xFF},
    };
    for (const Case& c : cases) {
        const QString text(QChar(c.character));
        EXPECT_EQ(toWindows1252(text), std::string(1, static_cast<char>(c.byte))) << int(c.byte);
        EXPECT_EQ(fromWindows1252(std::string(1, static_cast<char>(c.byte))), text) << int(c.byte);
    }
}

// One '?' per character the code page cannot hold, a character outside the basic plane included.
TEST(HighscoreCodec, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(toWindows1252(QStringLiteral("J\u00FCrgen \u65E5\u672C")), "J\xFCrgen ??");
    EXPECT_EQ(toWindows1252(QStringLiteral("\u03A9\u0100\u2190")), "???");
    EXPECT_EQ(toWindows1252(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                              "b")),
              "a?b");
    // Code points 0x80..0x9F that the code page gives to other characters.
    EXPECT_EQ(toWindows1252(QStringLiteral("\u0080\u0082\u009F")), "???");
}

// The undefined bytes read as the C1 control characters of the same number, and every byte survives.
TEST(HighscoreCodec, EveryByteSurvivesDecodeAndEncode)
{
    for (const int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(fromWindows1252(std::string(1, static_cast<char>(b))), QString(QChar(b))) << b;
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const QString text = fromWindows1252(all);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(toWindows1252(text), all);
}
