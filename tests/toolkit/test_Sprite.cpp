// Sprites: picture files, self-sizing, transparency, pixel reads, drawing clipped to the control.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"
#include "support/WorkDir.h"
#include "toolkit/Error.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using tk::Kind;

// Sprites with this look are declared 33 x 33 below, a size that none of their pictures has, so a
// sprite that failed to resize would show it.
constexpr tk::SpriteLook kSelfSizing{.autoSize = true, .transparent = false};
constexpr tk::SpriteLook kTransparent{.autoSize = false, .transparent = true};

TEST(Sprite, SelfSizingSpriteTakesThePictureSizeFixedOneKeepsItsOwn)
{
    TestWindow t{
        {.kind = Kind::Sprite, .name = "auto", .left = 5, .top = 6, .width = 33, .height = 33, .look = kSelfSizing},
        {.kind = Kind::Sprite, .name = "fixed", .left = 50, .top = 6, .width = 30, .height = 30}};
    t.sprite("auto").setDrawnPicture(filledPicture(12, 7, Qt::red));
    t.sprite("fixed").setDrawnPicture(filledPicture(12, 7, Qt::red));
    EXPECT_EQ(t.sprite("auto").geometry(), QRect(5, 6, 12, 7));
    EXPECT_EQ(t.sprite("fixed").geometry(), QRect(50, 6, 30, 30));
}

TEST(Sprite, LoadsABitmapFileByRelativePath)
{
    WorkDir dir(false);
    QImage picture = filledPicture(4, 3, QColor(10, 20, 30));
    // Saved through dir.file() but loaded below by bare name, so the load depends on that name
    // being resolved against dir.
    ASSERT_TRUE(picture.save(dir.file("p.bmp"), "BMP"));
    TestWindow t{{.kind = Kind::Sprite, .name = "s", .width = 33, .height = 33, .look = kSelfSizing}};
    t.sprite("s").loadPicture("p.bmp");
    EXPECT_EQ(t.sprite("s").width(), 4);
    // Red is the lowest byte: 10 + 20 * 256 + 30 * 65536 = 0x1E140A. Three different components
    // make a swapped channel order show up.
    EXPECT_EQ(t.sprite("s").pixel(1, 1), 10u | 20u << 8 | 30u << 16);
}

TEST(Sprite, UnreadableFileRaisesAnErrorNamingItAndKeepsThePicture)
{
    WorkDir dir(false);
    QFile junk(dir.file("kaputt.bmp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no bitmap here");
    junk.close();
    TestWindow t{{.kind = Kind::Sprite, .name = "s", .width = 33, .height = 33, .look = kSelfSizing}};
    t.sprite("s").setDrawnPicture(filledPicture(5, 5, Qt::blue));

    for (const char* file : {"fehlt.bmp", "kaputt.bmp"}) {
        try {
            t.sprite("s").loadPicture(file);
            ADD_FAILURE() << "no error for " << file;
        } catch (const tk::Error& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
        EXPECT_EQ(t.sprite("s").width(), 5);
        EXPECT_EQ(t.sprite("s").pixel(0, 0), 0xFF0000u);
    }
}

// A bitmap cut short, a bare header, an empty file, a directory or a pipe of that name: each is an error
// that says what is wrong, and none of them blocks or half-loads.
TEST(Sprite, CutShortOrOddFilesAreErrorsThatSayWhy)
{
    WorkDir dir(false);
    QImage picture(30, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(dir.file("ganz.bmp"), "BMP"));
    QFile whole(dir.file("ganz.bmp"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // An ASSERT in here leaves only the lambda, not the test, and needs the lambda to return void.
    auto write = [&](const char* name, const QByteArray& content) {
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(content), content.size());
    };
    // The smallest possible damage: header and nearly all pixel data are intact, so only a loader
    // that notices missing data rejects it.
    write("ohne_letztes_byte.bmp", bytes.left(bytes.size() - 1));
    write("halb.bmp", bytes.left(bytes.size() / 2));
    // The 14-byte file header and the 40-byte info header make 54 bytes, so no pixel data follows.
    write("nur_kopf.bmp", bytes.left(54));
    write("leer.bmp", QByteArray());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ordner.bmp")));
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
    // loader that simply opened it would hang the test.
    ASSERT_EQ(mkfifo(qPrintable(dir.file("rohr.bmp")), 0600), 0);

    // Pairs each file with a part of the message it must produce: damaged content, not a regular
    // file, and missing are three separate reasons.
    const struct {
        const char* file;
        const char* why;
    } cases[] = {
        {"ohne_letztes_byte.bmp", "keine lesbare Bitmap"},
        {"halb.bmp", "keine lesbare Bitmap"},
        {"nur_kopf.bmp", "keine lesbare Bitmap"},
        {"leer.bmp", "keine lesbare Bitmap"},
        {"ordner.bmp", "keine gewöhnliche Datei"},
        {"rohr.bmp", "keine gewöhnliche Datei"},
        {"fehlt.bmp", "sie fehlt"},
    };
    TestWindow t{{.kind = Kind::Sprite, .name = "s", .width = 33, .height = 33, .look = kSelfSizing}};
    // Proves that the source of the cut copies is loadable, so their errors come from the cutting.
    t.sprite("s").loadPicture(QStringLiteral("ganz.bmp")); // the whole file reads
    EXPECT_EQ(t.sprite("s").width(), 30);
    for (const auto& c : cases) {
        try {
            t.sprite("s").loadPicture(QString::fromUtf8(c.file));
            ADD_FAILURE() << "no error for " << c.file;
        } catch (const tk::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
            // Two of the reasons contain an umlaut, so what() has to deliver the same UTF-8 bytes
            // as the literal.
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
        }
    }
}

TEST(Sprite, PixelReadsGiveRedInTheLowByteAndNoColourOutside)
{
    QImage picture = filledPicture(3, 2, QColor(1, 2, 3));
    picture.setPixelColor(2, 1, QColor(0, 0, 0));
    TestWindow t{{.kind = Kind::Sprite, .name = "s", .width = 3, .height = 2, .look = kSelfSizing}};
    t.sprite("s").setDrawnPicture(picture);
    const tk::Sprite& s = t.sprite("s");
    EXPECT_EQ(s.pixel(0, 0), 0x030201u);
    EXPECT_EQ(s.pixel(2, 1), 0u);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}})
        EXPECT_EQ(s.pixel(x, y), tk::kNoColour) << x << "," << y;
}

TEST(Sprite, TransparentSpriteLeavesOutTheBottomLeftPixelsColour)
{
    // A 4 x 4 bitmap: white key colour with one green pixel at (1, 1) and a white-ish one at (2, 2).
    WorkDir dir(false);
    QImage picture = filledPicture(4, 4, Qt::white);
    picture.setPixelColor(1, 1, Qt::green);
    picture.setPixelColor(2, 2, QColor(254, 255, 255));
    ASSERT_TRUE(picture.save(dir.file("figur.bmp"), "BMP"));
    TestWindow t{
        {.kind = Kind::Sprite, .name = "below", .width = 200, .height = 200},
        {.kind = Kind::Sprite, .name = "s", .left = 10, .top = 10, .width = 4, .height = 4, .look = kTransparent}};
    t.sprite("below").setDrawnPicture(filledPicture(200, 200, Qt::red));
    t.sprite("s").loadPicture(QStringLiteral("figur.bmp"));
    const QImage shown = t.render();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(11, 11), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(12, 12), QColor(254, 255, 255));
}

TEST(Sprite, FixedSizeSpriteDrawsUnscaledAndClipped)
{
    TestWindow t{{.kind = Kind::Sprite, .name = "s", .left = 20, .top = 20, .width = 10, .height = 10}};
    t.sprite("s").setDrawnPicture(filledPicture(40, 40, Qt::blue));
    const QImage shown = t.render();
    EXPECT_EQ(shown.pixelColor(29, 29), QColor(Qt::blue));
    EXPECT_NE(shown.pixelColor(30, 29), QColor(Qt::blue));
    EXPECT_NE(shown.pixelColor(29, 30), QColor(Qt::blue));
}

TEST(Sprite, WithoutPictureDrawsNothingAndHiddenKeepsPlaceAndPicture)
{
    TestWindow t{{.kind = Kind::Sprite, .name = "below", .width = 200, .height = 200},
                 {.kind = Kind::Sprite, .name = "s", .left = 0, .top = 0, .width = 50, .height = 50}};
    t.sprite("below").setDrawnPicture(filledPicture(200, 200, Qt::red));
    EXPECT_EQ(t.render().pixelColor(5, 5), QColor(Qt::red));

    tk::Sprite& s = t.sprite("s");
    s.setDrawnPicture(filledPicture(50, 50, Qt::blue));
    s.setLeft(7);
    s.setVisible(false);
    EXPECT_EQ(t.render().pixelColor(10, 10), QColor(Qt::red));
    s.setVisible(true);
    EXPECT_EQ(s.left(), 7);
    EXPECT_EQ(t.render().pixelColor(10, 10), QColor(Qt::blue));
}

} // namespace
