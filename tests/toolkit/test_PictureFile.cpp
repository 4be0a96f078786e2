// Picture files: every kind of bitmap shown or refused before decoding, one message per kind of fault,
// one decoded picture shared by every sprite that shows a file, and a changed file read anew.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"
#include "support/Bitmaps.h"
#include "support/Child.h"
#include "support/WorkDir.h"
#include "toolkit/Error.h"
#include "toolkit/PictureFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <array>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using tk::Kind;

constexpr tk::SpriteLook kSelfSizing{.autoSize = true, .transparent = false};

void write(const QString& name, const QByteArray& content)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(content), content.size());
}

// The text of the error that loading the file raises; empty when it loads.
std::string loadError(tk::Sprite& sprite, const QString& file)
{
    try {
        sprite.loadPicture(file);
        return {};
    } catch (const tk::Error& e) {
        return e.what();
    }
}

QByteArray encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// Every depth, compression and header kind the game may meet, and the largest sides allowed: each shows
// exactly its colours.
TEST(PictureFile, EveryKindOfBitmapShowsItsColours)
{
    std::vector<NamedBitmapShape> cases = bitmapKinds();
    cases.push_back({"widest", {.width = tk::kMaxPictureSide, .height = 2, .bits = 8}});
    cases.push_back({"tallest", {.width = 2, .height = tk::kMaxPictureSide, .bits = 24}});
    cases.push_back({"largest", {.width = tk::kMaxPictureSide, .height = tk::kMaxPictureSide, .bits = 1}});
    WorkDir dir(false);
    TestWindow t{{.kind = Kind::Sprite, .name = "s", .width = 33, .height = 33, .look = kSelfSizing}};
    for (const NamedBitmapShape& c : cases) {
        const QString file = QString::fromUtf8(c.name) + QStringLiteral(".bmp");
        write(file, makeBitmap(c.shape));
        const std::string error = loadError(t.sprite("s"), file);
        ASSERT_EQ(error, "") << c.name;
        const QImage& picture = t.sprite("s").picture();
        ASSERT_EQ(picture.size(), QSize(c.shape.width, c.shape.height)) << c.name;
        int wrong = 0;
        for (int y = 0; y < c.shape.height; ++y)
            for (int x = 0; x < c.shape.width; ++x)
                wrong += (picture.pixel(x, y) | 0xFF000000u) != (expectedColour(c.shape, x, y) | 0xFF000000u);
        EXPECT_EQ(wrong, 0) << c.name << std::hex << " at 1,0: " << picture.pixel(1, 0) << " not "
                            << expectedColour(c.shape, 1, 0);
        tk::forgetPictures();
    }
}

struct Refused {
    const char* name;
    QByteArray content;
    const char* why;
};

// Size bombs, plain and compressed, other formats under the bitmap's name and files cut short: each is
// refused with its message, before anything large is allocated.
std::vector<Refused> refusedFiles()
{
    const BitmapShape huge{.width = 5600, .height = 5600};
    QImage small(6, 4, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    const QByteArray rle8 = makeBitmap({.width = 7, .height = 4, .bits = 8, .packing = Packing::Rle8});
    const QByteArray rle4 = makeBitmap({.width = 7, .height = 4, .bits = 4, .packing = Packing::Rle4});
    const QByteArray plain = makeBitmap({.width = 7, .height = 4, .bits = 24});
    return {
        {"bombe_24bit", makeBomb({huge.width, huge.height, 24}), "sie ist zu groß"},
        {"bombe_rle8", makeBomb({huge.width, huge.height, 8, Packing::Rle8}), "sie ist zu groß"},
        {"bombe_rle4", makeBomb({huge.width, huge.height, 4, Packing::Rle4}), "sie ist zu groß"},
        {"bombe_bitfields", makeBomb({huge.width, huge.height, 32, Packing::BitFields}), "sie ist zu groß"},
        {"bombe_topdown", makeBomb({huge.width, huge.height, 24, Packing::None, 40, true}), "sie ist zu groß"},
        {"bombe_os2v1", makeBomb({huge.width, huge.height, 24, Packing::None, 12}), "sie ist zu groß"},
        {"bombe_os2v2", makeBomb({huge.width, huge.height, 8, Packing::Rle8, 64}), "sie ist zu groß"},
        {"bombe_v5", makeBomb({huge.width, huge.height, 32, Packing::BitFields, 124}), "sie ist zu groß"},
        {"breiter_als_erlaubt", makeBomb({tk::kMaxPictureSide + 1, 1, 24}), "sie ist zu groß"},
        {"hoeher_als_erlaubt", makeBomb({1, tk::kMaxPictureSide + 1, 8, Packing::Rle8}), "sie ist zu groß"},
        {"ueberlang", makeBomb({1 << 20, 1 << 20, 1}), "sie ist zu groß"},
        {"png", encoded(small, "PNG"), "sie ist keine lesbare Bitmap"},
        {"jpeg", encoded(small, "JPEG"), "sie ist keine lesbare Bitmap"},
        {"text", QByteArray("BM, aber keine Bitmap"), "sie ist keine lesbare Bitmap"},
        {"leer", QByteArray(), "sie ist keine lesbare Bitmap"},
        {"kurz_24bit", plain.left(plain.size() - 1), "sie ist keine lesbare Bitmap"},
        {"kurz_rle8", rle8.left(rle8.size() - 4), "sie ist keine lesbare Bitmap"},
        {"kurz_rle4", rle4.left(rle4.size() - 4), "sie ist keine lesbare Bitmap"},
        {"nur_kopf", plain.left(54), "sie ist keine lesbare Bitmap"},
    };
}

TEST(PictureFile, BombsOtherFormatsAndCutFilesAreRefusedWithTheirMessage)
{
    WorkDir dir(false);
    TestWindow t{{.kind = Kind::Sprite, .name = "s", .width = 33, .height = 33, .look = kSelfSizing}};
    t.sprite("s").setDrawnPicture(filledPicture(5, 5, Qt::blue));
    for (const Refused& c : refusedFiles()) {
        ASSERT_FALSE(c.content.isEmpty() && std::string(c.name) != "leer") << c.name << ": not written";
        const QString file = QString::fromUtf8(c.name) + QStringLiteral(".bmp");
        write(file, c.content);
        const std::string error = loadError(t.sprite("s"), file);
        EXPECT_NE(error.find(file.toStdString()), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(t.sprite("s").width(), 5) << c.name;
    }
}

// Every byte the header promises is there, yet the file leaves pixels undefined: refused, before Qt's reader
// leaves those pixels as the heap held them.
TEST(PictureFile, BitmapsThatLeavePixelsUndefinedAreRefused)
{
    WorkDir dir(false);
    TestWindow t{{.kind = Kind::Sprite, .name = "s", .width = 33, .height = 33, .look = kSelfSizing}};
    t.sprite("s").setDrawnPicture(filledPicture(5, 5, Qt::blue));
    for (const HoledBitmap& c : makeHoledBitmaps()) {
        const QString file = QString::fromUtf8(c.name) + QStringLiteral(".bmp");
        write(file, c.bytes);
        EXPECT_EQ(loadError(t.sprite("s"), file),
                  "Die Bilddatei \u201E" + file.toStdString()
                      + "\u201C kann nicht geladen werden: sie ist keine lesbare Bitmap.");
        EXPECT_EQ(t.sprite("s").width(), 5) << c.name;
    }
}

// While it lives, glibc fills every block it hands out with the complement of the byte (M_PERTURB).
struct FilledHeap {
    explicit FilledHeap(int byte) { mallopt(M_PERTURB, byte); }
    ~FilledHeap() { mallopt(M_PERTURB, 0); }
    FilledHeap(const FilledHeap&) = delete;
    FilledHeap& operator=(const FilledHeap&) = delete;
};

// Whether the heap fills so: only with glibc's per-thread cache of small blocks off, which hands them out as
// they were freed.
bool heapFills()
{
    const FilledHeap heap(0x3C);
    auto* block = static_cast<volatile unsigned char*>(std::malloc(64));
    const bool filled = block[0] == 0xC3 && block[63] == 0xC3;
    std::free(const_cast<unsigned char*>(block));
    return filled;
}

// The file decoded afresh over a heap filled with the byte; null when it is refused.
QImage decodedOver(int byte, const QString& file)
{
    tk::forgetPictures();
    QImage picture;
    try {
        const FilledHeap heap(byte);
        picture = tk::loadBitmapFile(file)->picture();
    } catch (const tk::Error&) { // refused: no picture
    }
    tk::forgetPictures();
    return picture;
}

// A picture depends on the file alone: decoded twice over heaps filled differently it is the same, or refused
// both times. The files of every kind that loads, and those that leave pixels undefined.
TEST(PictureFile, APictureIsTheSameOverDifferentlyFilledHeaps)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator does not fill the heap";
#endif
    if (childRole().isEmpty()) {
        const ChildRun run =
            runThisTestInChild(QStringLiteral("filled-heap"),
                               {QStringLiteral("env"), QStringLiteral("GLIBC_TUNABLES=glibc.malloc.tcache_count=0")});
        EXPECT_TRUE(run.passed()) << run.output.toStdString();
        return;
    }
    ASSERT_TRUE(heapFills());
    WorkDir dir(false);
    std::vector<HoledBitmap> files = makeHoledBitmaps();
    const NamedBitmapShape loads[] = {
        {"1bit", {.width = 40, .bits = 1}},
        {"4bit", {.bits = 4}},
        {"8bit", {.bits = 8}},
        {"16bit", {.bits = 16}},
        {"24bit", {.bits = 24}},
        {"32bit", {.bits = 32}},
        {"rle4", {.width = 7, .bits = 4, .packing = Packing::Rle4}},
        {"rle8", {.bits = 8, .packing = Packing::Rle8}},
        {"bitfields16", {.bits = 16, .packing = Packing::BitFields}},
        {"os2v1_8bit", {.bits = 8, .headerSize = 12}},
    };
    for (const NamedBitmapShape& c : loads)
        files.push_back({c.name, makeBitmap(c.shape)});
    int shown = 0;
    for (const HoledBitmap& c : files) {
        const QString file = QString::fromUtf8(c.name) + QStringLiteral(".bmp");
        write(file, c.bytes);
        const QImage first = decodedOver(0x00, file);
        const QImage second = decodedOver(0xFF, file);
        EXPECT_EQ(first.isNull(), second.isNull()) << c.name;
        EXPECT_TRUE(first.convertToFormat(QImage::Format_ARGB32) == second.convertToFormat(QImage::Format_ARGB32))
            << c.name;
        shown += first.isNull() ? 0 : 1;
    }
    EXPECT_EQ(shown, std::size(loads));
}

// One test per kind of message, each naming the file; the first word of the box stays the same.
TEST(PictureFile, EachFaultOfTheFileHasItsOwnMessage)
{
    WorkDir dir(false);
    write(QStringLiteral("echt.bmp"), makeBitmap({}));
    write(QStringLiteral("text.bmp"), QByteArray("keine Bitmap"));
    const QByteArray whole = makeBitmap({});
    write(QStringLiteral("kurz.bmp"), whole.left(whole.size() - 2));
    write(QStringLiteral("riesig.bmp"), makeBomb({.width = 5600, .height = 5600, .bits = 8, .packing = Packing::Rle8}));
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("ordner.bmp")));
    ASSERT_EQ(mkfifo("rohr.bmp", 0600), 0);
    ASSERT_EQ(symlink("/dev/null", "geraet.bmp"), 0);
    ASSERT_EQ(symlink("nirgends.bmp", "insleere.bmp"), 0);
    ASSERT_EQ(symlink("kreis_b.bmp", "kreis_a.bmp"), 0);
    ASSERT_EQ(symlink("kreis_a.bmp", "kreis_b.bmp"), 0);
    ASSERT_EQ(symlink("echt.bmp", "verweis.bmp"), 0);
    ASSERT_EQ(symlink("kreis_a.bmp", "kreisordner"), 0);

    const struct {
        const char* file;
        const char* why; // empty: it loads
    } cases[] = {
        {"echt.bmp", ""},
        {"verweis.bmp", ""},
        {"ordner.bmp", "sie ist keine gewöhnliche Datei"},
        {"rohr.bmp", "sie ist keine gewöhnliche Datei"},
        {"geraet.bmp", "sie ist keine gewöhnliche Datei"},
        {"insleere.bmp", "sie ist ein Verweis, der ins Leere führt"},
        {"kreis_a.bmp", "sie ist ein Verweis, der im Kreis führt"},
        {"kreisordner/x.bmp", "sie ist ein Verweis, der im Kreis führt"},
        {"text.bmp", "sie ist keine lesbare Bitmap"},
        {"kurz.bmp", "sie ist keine lesbare Bitmap"},
        {"riesig.bmp", "sie ist zu groß"},
    };
    TestWindow t{{.kind = Kind::Sprite, .name = "s", .width = 33, .height = 33, .look = kSelfSizing}};
    for (const auto& c : cases) {
        const std::string error = loadError(t.sprite("s"), QString::fromUtf8(c.file));
        if (*c.why == '\0') {
            EXPECT_EQ(error, "") << c.file;
            continue;
        }
        const std::string expected =
            std::string("Die Bilddatei \u201E") + c.file + "\u201C kann nicht geladen werden: " + c.why + ".";
        EXPECT_EQ(error, expected);
    }
}

// A missing file is mostly a game started in the wrong folder: the text names the folder the file was looked
// for in, as an absolute path, and says how the game is started.
TEST(PictureFile, AMissingFileNamesTheFolderItWasLookedForInAndHowToStartTheGame)
{
    WorkDir dir(false);
    write(QStringLiteral("echt.bmp"), makeBitmap({}));
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("leer")));
    const std::string here = QDir(dir.path()).canonicalPath().toStdString();
    const std::string absolute = here + "/weg/bild.bmp";

    const struct {
        std::string file;
        std::string folder;
    } cases[] = {
        {"fehlt.bmp", here},
        {"Autos und Figuren/O_audi.bmp", here + "/Autos und Figuren"},
        {"leer/../leer/fehlt.bmp", here + "/leer"},
        {"echt.bmp/darin.bmp", here + "/echt.bmp"}, // a file where a folder should be
        {absolute, here + "/weg"},
    };
    TestWindow t{{.kind = Kind::Sprite, .name = "s", .width = 33, .height = 33, .look = kSelfSizing}};
    for (const auto& c : cases) {
        EXPECT_EQ(loadError(t.sprite("s"), QString::fromStdString(c.file)),
                  "Die Bilddatei \u201E" + c.file + "\u201C kann nicht geladen werden: sie fehlt im Ordner \u201E"
                      + c.folder
                      + "\u201C. Das Spiel sucht seine Bilder in dem Ordner, in dem es gestartet wird: bitte mit "
                        "\u201Emake play\u201C starten oder in seinem Ordner \u201Erun\u201C.");
    }
}

TEST(PictureFile, AFileThePlayerMayNotReadSaysSo)
{
    if (ranWithoutPermissionOverride())
        return;
    WorkDir dir(false); // gives its folders their rights back when it goes, so a failed test leaves nothing
    write(QStringLiteral("gesperrt.bmp"), makeBitmap({}));
    ASSERT_EQ(chmod("gesperrt.bmp", 0), 0);
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("verschlossen")));
    write(QStringLiteral("verschlossen/bild.bmp"), makeBitmap({}));
    ASSERT_EQ(chmod("verschlossen", 0), 0);
    TestWindow t{{.kind = Kind::Sprite, .name = "s", .width = 33, .height = 33, .look = kSelfSizing}};
    EXPECT_EQ(loadError(t.sprite("s"), QStringLiteral("gesperrt.bmp")),
              "Die Bilddatei \u201Egesperrt.bmp\u201C kann nicht geladen werden: sie darf nicht gelesen werden.");
    EXPECT_EQ(
        loadError(t.sprite("s"), QStringLiteral("verschlossen/bild.bmp")),
        "Die Bilddatei \u201Everschlossen/bild.bmp\u201C kann nicht geladen werden: sie darf nicht gelesen werden.");
    ASSERT_EQ(chmod("verschlossen", 0700), 0); // so that the directory can be removed
}

// Gives the process back its limit of open files when it goes out of scope.
struct FileLimit {
    rlimit before{};
    FileLimit() { getrlimit(RLIMIT_NOFILE, &before); }
    ~FileLimit() { setrlimit(RLIMIT_NOFILE, &before); }
};

TEST(PictureFile, RunningOutOfOpenFilesSaysSo)
{
    WorkDir dir(false);
    write(QStringLiteral("bild.bmp"), makeBitmap({}));
    TestWindow t{{.kind = Kind::Sprite, .name = "s", .width = 33, .height = 33, .look = kSelfSizing}};
    std::exception_ptr failure;
    {
        const FileLimit guard;
        const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC); // every descriptor below it is in use
        ASSERT_GE(lowestFree, 0);
        close(lowestFree);
        rlimit none = guard.before;
        none.rlim_cur = static_cast<rlim_t>(lowestFree);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
        // Only caught here: the sanitizers' own checks of the error object need a descriptor.
        try {
            t.sprite("s").loadPicture(QStringLiteral("bild.bmp"));
        } catch (...) {
            failure = std::current_exception();
        }
    }
    ASSERT_TRUE(failure);
    std::string error;
    try {
        std::rethrow_exception(failure);
    } catch (const tk::Error& e) {
        error = e.what();
    }
    EXPECT_EQ(error,
              "Die Bilddatei \u201Ebild.bmp\u201C kann nicht geladen werden: es sind zu viele Dateien geöffnet.");
    EXPECT_EQ(loadError(t.sprite("s"), QStringLiteral("bild.bmp")), "");
}

// 28 sprites that show one file share one decoded picture and one drawn form per kind of drawing.
TEST(PictureFile, SpritesShowingOneFileShareOneDecodedPicture)
{
    WorkDir dir(false);
    write(QStringLiteral("auto.bmp"), makeBitmap({.width = 30, .height = 30, .bits = 8}));
    std::vector<tk::ControlSpec> controls;
    static const std::array<std::string, 28> names = [] {
        std::array<std::string, 28> n;
        for (std::size_t i = 0; i < n.size(); ++i)
            n[i] = "s" + std::to_string(i);
        return n;
    }();
    TestWindow t{};
    for (std::size_t i = 0; i < names.size(); ++i)
        controls.push_back({.kind = Kind::Sprite,
                            .name = names[i].c_str(),
                            .width = 33,
                            .height = 33,
                            .look = {.autoSize = true, .transparent = i % 2 == 0}});
    t.window.build(controls);
    for (const std::string& n : names)
        t.sprite(n.c_str()).loadPicture(QStringLiteral("auto.bmp"));

    std::set<qint64> pictures;
    std::set<qint64> drawn;
    for (const std::string& n : names) {
        pictures.insert(t.sprite(n.c_str()).picture().cacheKey());
        drawn.insert(t.sprite(n.c_str()).drawn().cacheKey());
    }
    EXPECT_EQ(pictures.size(), 1u);
    EXPECT_EQ(drawn.size(), 2u); // keyed for the transparent ones, opaque for the others
    EXPECT_EQ(t.sprite("s0").drawn().format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(t.sprite("s0").drawn().pixel(0, 29)), 0);
    EXPECT_EQ(qAlpha(t.sprite("s1").drawn().pixel(0, 29)), 255);
}

// A file changed since it was read, even to one of the same size at once, is read anew.
TEST(PictureFile, AChangedFileIsReadAnew)
{
    WorkDir dir(false);
    TestWindow t{{.kind = Kind::Sprite, .name = "s", .width = 33, .height = 33, .look = kSelfSizing}};
    const BitmapShape shape{.width = 4, .height = 4, .bits = 24};
    QByteArray bytes = makeBitmap(shape);
    write(QStringLiteral("bild.bmp"), bytes);
    t.sprite("s").loadPicture(QStringLiteral("bild.bmp"));
    EXPECT_EQ(t.sprite("s").picture().pixel(0, 3) | 0xFF000000u, expectedColour(shape, 0, 3) | 0xFF000000u);

    bytes[54] = '\x01'; // the first pixel of the bottom row, in place: same size, same moment
    bytes[55] = '\x02';
    bytes[56] = '\x03';
    QFile f(QStringLiteral("bild.bmp"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    t.sprite("s").loadPicture(QStringLiteral("bild.bmp"));
    EXPECT_EQ(t.sprite("s").picture().pixel(0, 3), qRgb(3, 2, 1));

    ASSERT_TRUE(QFile::remove(QStringLiteral("bild.bmp")));
    write(QStringLiteral("bild.bmp"), makeBitmap({.width = 6, .height = 2, .bits = 8}));
    t.sprite("s").loadPicture(QStringLiteral("bild.bmp"));
    EXPECT_EQ(t.sprite("s").picture().size(), QSize(6, 2));
}

// More files than are kept: each still loads, and a sprite keeps its picture when the file is forgotten.
TEST(PictureFile, ManyFilesStillLoadAndForgettingLeavesTheSpritesAlone)
{
    WorkDir dir(false);
    TestWindow t{{.kind = Kind::Sprite, .name = "a", .width = 33, .height = 33, .look = kSelfSizing},
                 {.kind = Kind::Sprite, .name = "b", .width = 33, .height = 33, .look = kSelfSizing}};
    for (int i = 1; i <= 80; ++i) {
        const QString file = QStringLiteral("bild%1.bmp").arg(i);
        write(file, makeBitmap({.width = i, .height = 2, .bits = 24}));
        t.sprite("a").loadPicture(file);
        ASSERT_EQ(t.sprite("a").width(), i);
    }
    t.sprite("b").loadPicture(QStringLiteral("bild1.bmp"));
    tk::forgetPictures();
    EXPECT_EQ(t.sprite("a").width(), 80);
    EXPECT_EQ(t.sprite("b").picture().size(), QSize(1, 2));
    EXPECT_EQ(t.render().pixel(0, 0) | 0xFF000000u,
              expectedColour({.width = 1, .height = 2, .bits = 24}, 0, 0) | 0xFF000000u);
}

} // namespace

namespace {

// What the pictures count is what they hold: the file bytes kept, the picture as decoded, each drawn form as it
// is made (the opaque form of a 32-bit picture is the picture itself), and nothing once no sprite shows them and
// they are forgotten.
TEST(PictureFile, ThePicturesCountWhatTheyHold)
{
    WorkDir dir(false);
    tk::forgetPictures();
    const std::int64_t before = tk::pictureMemory();
    const QByteArray indexed = makeBitmap({.width = 64, .height = 32, .bits = 8});
    const QByteArray plain = makeBitmap({.width = 64, .height = 32, .bits = 24});
    write(QStringLiteral("palette.bmp"), indexed);
    write(QStringLiteral("plain.bmp"), plain);
    {
        TestWindow t{{.kind = Kind::Sprite, .name = "keyed", .look = {.autoSize = true, .transparent = true}},
                     {.kind = Kind::Sprite, .name = "opaque", .look = {.autoSize = true, .transparent = false}}};
        constexpr std::int64_t form = 64 * 32 * 4;
        t.sprite("keyed").loadPicture(QStringLiteral("palette.bmp"));
        EXPECT_EQ(tk::pictureMemory() - before, indexed.size() + 64 * 32 + form);
        t.sprite("opaque").loadPicture(QStringLiteral("palette.bmp"));
        EXPECT_EQ(tk::pictureMemory() - before, indexed.size() + 64 * 32 + 2 * form);
        t.sprite("opaque").loadPicture(QStringLiteral("plain.bmp"));
        t.sprite("keyed").loadPicture(QStringLiteral("plain.bmp"));
        // palette.bmp is shown no more but kept for reuse
        EXPECT_EQ(tk::pictureMemory() - before, indexed.size() + 64 * 32 + 2 * form + plain.size() + 2 * form);
        tk::forgetPictures();
        EXPECT_EQ(tk::pictureMemory() - before, 2 * form); // what the sprites show
    }
    EXPECT_EQ(tk::pictureMemory(), before);
}

// All pictures together stay within their bound: a picture that does not fit beside those shown is too
// large, and loads once a sprite shows something else.
TEST(PictureFile, AllPicturesTogetherStayWithinTheirBound)
{
    WorkDir dir(false);
    tk::forgetPictures();
    const BitmapShape largest{.width = tk::kMaxPictureSide, .height = tk::kMaxPictureSide, .bits = 1};
    TestWindow t{{.kind = Kind::Sprite, .name = "a", .look = {.autoSize = true, .transparent = true}},
                 {.kind = Kind::Sprite, .name = "b", .look = {.autoSize = true, .transparent = true}},
                 {.kind = Kind::Sprite, .name = "c", .look = {.autoSize = true, .transparent = true}}};
    for (const char* name : {"a", "b", "c"})
        write(QString::fromLatin1(name) + QStringLiteral(".bmp"), makeBitmap(largest));
    t.sprite("a").loadPicture(QStringLiteral("a.bmp"));
    t.sprite("b").loadPicture(QStringLiteral("b.bmp"));
    EXPECT_LE(tk::pictureMemory(), tk::kPictureMemory);
    EXPECT_EQ(loadError(t.sprite("c"), QStringLiteral("c.bmp")),
              "Die Bilddatei \u201Ec.bmp\u201C kann nicht geladen werden: sie ist zu groß.");
    EXPECT_LE(tk::pictureMemory(), tk::kPictureMemory);
    write(QStringLiteral("klein.bmp"), makeBitmap({}));
    t.sprite("a").loadPicture(QStringLiteral("klein.bmp"));
    EXPECT_EQ(loadError(t.sprite("c"), QStringLiteral("c.bmp")), "");
    EXPECT_EQ(t.sprite("c").width(), tk::kMaxPictureSide);
    EXPECT_LE(tk::pictureMemory(), tk::kPictureMemory);
    tk::forgetPictures();
}

} // namespace
