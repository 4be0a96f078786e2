// Embedded pictures: shown pixel for pixel as their bitmaps were, drawn and read where they lie, never written.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"
#include "facts/Pictures.h"
#include "toolkit/EmbeddedPicture.h"
#include "toolkit/PictureFile.h"

#include <QFile>
#include <QResource>
#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using tk::Kind;

struct Embedded {
    const char* resource;
    const char* bitmap; // the file picgen makes it from, in SPIEL_EMBEDDED_BITMAPS
    bool transparent;   // as the game window's description draws it: the test's own copy, as an oracle
};

const std::vector<Embedded> kAll{
    {bilddateien::kSpielfeldBild, "Spielfeld.bmp", false},
    {bilddateien::kAutoBild, "Auto.bmp", true},
    {bilddateien::kHarryBild, "Harry.bmp", true},
    {bilddateien::kOmaBild, "Oma.bmp", true},
    {bilddateien::kPlayerBild, "Player.bmp", true},
    {bilddateien::kHarrysAutoBild, "HarrysAuto.bmp", true},
    {bilddateien::kHarrysAuto2Bild, "HarrysAuto2.bmp", true},
};

QString bitmapPath(const Embedded& e) { return QStringLiteral(SPIEL_EMBEDDED_BITMAPS "/") + QLatin1String(e.bitmap); }

QImage bitmap(const Embedded& e) { return QImage(bitmapPath(e), "bmp"); }

// Where the resource's pixels lie in the binary.
const uchar* storedPixels(const char* resource)
{
    return QResource(QString::fromUtf8(resource)).data() + bilddateien::kStoredHeaderBytes;
}

// The permissions of the mapping of this process that holds the address ("r--p", "rw-p", ...); empty if none.
std::string mappingOf(const void* address)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const QList<QByteArray> range = fields.value(0).split('-');
        if (fields.size() < 2 || range.size() != 2)
            continue;
        if (at >= range[0].toULongLong(nullptr, 16) && at < range[1].toULongLong(nullptr, 16))
            return fields[1].toStdString();
    }
    return {};
}

tk::ControlSpec spriteOf(const Embedded& e, const char* name, const char* content)
{
    return {.kind = Kind::Sprite,
            .name = name,
            .width = 10,
            .height = 10,
            .look = {.autoSize = true, .transparent = e.transparent},
            .content = content};
}

// A window whose sprite took the embedded picture, beside one whose sprite loaded the bitmap file as the game
// did before: both show the same pixels, over a background that a keyed-out pixel lets through.
TEST(EmbeddedPicture, ShowsWhatItsDecodedBitmapShowedPixelForPixel)
{
    for (const Embedded& e : kAll) {
        SCOPED_TRACE(e.resource);
        TestWindow embedded{spriteOf(e, "s", e.resource)};
        TestWindow fromFile{spriteOf(e, "s", "")};
        fromFile.sprite("s").loadPicture(bitmapPath(e));
        EXPECT_EQ(embedded.sprite("s").geometry(), fromFile.sprite("s").geometry());
        EXPECT_EQ(embedded.render(), fromFile.render());
        // And the stored pixels are the drawn form the toolkit makes of the bitmap.
        EXPECT_EQ(embedded.sprite("s").drawn(), fromFile.sprite("s").drawn());
    }
}

// Every pixel read as the decoded bitmap reads, except the keyed-out ones, which read black.
TEST(EmbeddedPicture, ReadsItsBitmapsColoursWhereNotKeyedOut)
{
    for (const Embedded& e : kAll) {
        SCOPED_TRACE(e.resource);
        const QImage decoded = bitmap(e).convertToFormat(QImage::Format_RGB32);
        TestWindow t{spriteOf(e, "s", e.resource)};
        const QRgb key = decoded.pixel(0, decoded.height() - 1);
        int wrong = 0;
        for (int y = 0; y < decoded.height(); ++y)
            for (int x = 0; x < decoded.width(); ++x) {
                const QRgb p = decoded.pixel(x, y);
                const tk::Colour expected =
                    e.transparent && p == key ? 0u : static_cast<tk::Colour>(qRed(p) | qGreen(p) << 8 | qBlue(p) << 16);
                wrong += t.sprite("s").pixel(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Shared pictures are never written: after painting, reading every pixel and keying, the sprite still shows
// the resource's own pixels, which lie in memory no one may write.
TEST(EmbeddedPicture, PaintingReadingAndKeyingNeverCopyOrWriteIt)
{
    for (const Embedded& e : kAll) {
        SCOPED_TRACE(e.resource);
        const uchar* stored = storedPixels(e.resource);
        EXPECT_EQ(mappingOf(stored).substr(0, 2), "r-");
        TestWindow t{spriteOf(e, "a", e.resource), spriteOf(e, "b", e.resource)};
        for (int paint = 0; paint < 2; ++paint)
            (void)t.render();
        const tk::PixelMap& pixels = t.sprite("a").pixels();
        tk::Colour sum = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                sum += pixels.at(x, y);
        EXPECT_NE(sum, 0u);
        t.sprite("b").setDrawnPicture(t.sprite("a").drawn());
        // Keying it again and reading it apart from a sprite make pictures of their own from it, never in it.
        const QImage keyed = tk::keyedOut(t.sprite("a").picture());
        EXPECT_NE(keyed.constBits(), stored);
        EXPECT_EQ(tk::PixelMap(t.sprite("a").picture()).at(0, 0), pixels.at(0, 0));
        (void)t.render();
        for (const char* name : {"a", "b"}) {
            EXPECT_EQ(t.sprite(name).picture().constBits(), stored) << name;
            EXPECT_EQ(t.sprite(name).drawn().constBits(), stored) << name;
        }
    }
}

TEST(EmbeddedPicture, MissingOrNoStoredPictureIsNull)
{
    EXPECT_TRUE(tk::embeddedPicture(QStringLiteral(":/pictures/gibt-es-nicht.pixels")).isNull());
    EXPECT_TRUE(tk::embeddedPicture(QStringLiteral("Spielfeld.pixels")).isNull()); // not a resource
}

// A picture in a form other than the sprite draws is refused, not drawn wrong or copied.
TEST(EmbeddedPicture, ASpriteRefusesAPictureStoredInAnotherForm)
{
    const QImage field = tk::embeddedPicture(QString::fromUtf8(bilddateien::kSpielfeldBild));
    const QImage figure = tk::embeddedPicture(QString::fromUtf8(bilddateien::kHarryBild));
    ASSERT_EQ(field.format(), QImage::Format_RGB32);
    ASSERT_EQ(figure.format(), QImage::Format_ARGB32_Premultiplied);
    TestWindow t{{.kind = Kind::Sprite, .name = "opaque", .width = 10, .height = 10},
                 {.kind = Kind::Sprite, .name = "keyed", .width = 10, .height = 10, .look = {.transparent = true}}};
    EXPECT_THROW(t.sprite("opaque").setDrawnPicture(figure), std::logic_error);
    EXPECT_THROW(t.sprite("keyed").setDrawnPicture(field), std::logic_error);
    EXPECT_FALSE(t.sprite("opaque").hasPicture());
    EXPECT_FALSE(t.sprite("keyed").hasPicture());
}

} // namespace
