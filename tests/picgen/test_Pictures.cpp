// Tests of writing the pictures: every file the build expects, as real BMP files of the right depth
// and the icon as PNG files.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/FieldPicture.h"
#include "picgen/Pictures.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

struct Expected {
    QString path;
    QSize size;
    int bits; // bits per pixel in the BMP file; 0 for the PNG icons
};

// The icon's sizes the build asks picgen for.
const std::vector<int> kIconSizes{32, 64, 128, 256};

// The files the build lists, with their sizes and depths.
std::vector<Expected> expectedFiles()
{
    std::vector<Expected> files{
        {"embedded/Spielfeld.bmp", {640, 480}, 24},
        {"embedded/Auto.bmp", {30, 30}, 8},
        {"embedded/Harry.bmp", {30, 30}, 24},
        {"embedded/Oma.bmp", {30, 30}, 24},
        {"embedded/Player.bmp", {30, 30}, 24},
        {"embedded/HarrysAuto.bmp", {30, 20}, 8},
        {"embedded/HarrysAuto2.bmp", {30, 20}, 8},
        {"files/GameOver.bmp", {801, 537}, 24},
        {"files/Autos und Figuren/L_audi.bmp", {30, 30}, 24},
    };
    // Written out on purpose rather than taken from the game's list: this is the oracle the build is checked against.
    for (const char* letter : {"O", "U", "R"})
        for (const char* model : {"audi", "bertone_bella", "ferrari", "mazda_rx7", "mercedes_a-class", "vw_beetle"})
            files.push_back({QStringLiteral("files/Autos und Figuren/%1_%2.bmp").arg(letter, model), {30, 30}, 24});
    for (const int size : kIconSizes)
        files.push_back({QStringLiteral("icons/%1.png").arg(size), {size, size}, 0});
    return files;
}

// The embedded pictures, each written as "embedded/<name>.bmp" and as it is stored, "embedded/<name>.pixels".
const std::vector<QString> kEmbedded{"Spielfeld", "Auto", "Harry", "Oma", "Player", "HarrysAuto", "HarrysAuto2"};

// The bits per pixel written in a BMP file's header.
int bmpBits(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = file.read(30);
    if (header.size() < 30 || !header.startsWith("BM"))
        return -1;
    return static_cast<unsigned char>(header[28]) | static_cast<unsigned char>(header[29]) << 8;
}

} // namespace

TEST(Pictures, WritesExactlyTheFilesTheBuildExpectsAsBmpAndTheIconsAsPng)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(picgen::writeAll(dir.path(), kIconSizes).isEmpty());

    const std::vector<Expected> expected = expectedFiles();
    for (const Expected& file : expected) {
        const QString path = dir.filePath(file.path);
        ASSERT_TRUE(QFile::exists(path)) << file.path.toStdString();
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), file.bits ? "bmp" : "png") << file.path.toStdString();
        EXPECT_EQ(reader.size(), file.size) << file.path.toStdString();
        if (file.bits) {
            EXPECT_EQ(bmpBits(path), file.bits) << file.path.toStdString();
        }
    }
    // Beside each embedded bitmap, the picture as the game stores it.
    for (const QString& name : kEmbedded)
        EXPECT_TRUE(QFile::exists(dir.filePath("embedded/" + name + ".pixels"))) << name.toStdString();
    int written = 0;
    for (QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++written;
    EXPECT_EQ(written, static_cast<int>(expected.size() + kEmbedded.size() + 1)); // and embedded.qrc
}

// The list the build compiles with rcc: each embedded picture's stored file under the resource name the game's
// window opens, ":/pictures/<name>.pixels", and nothing else.
TEST(Pictures, TheResourceListNamesEveryEmbeddedPictureAsTheGameOpensIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(picgen::writeAll(dir.path(), kIconSizes).isEmpty());
    QFile qrc(dir.filePath("embedded.qrc"));
    ASSERT_TRUE(qrc.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&qrc);
    QStringList listed;
    QString prefix;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("qresource")) {
            prefix = xml.attributes().value(QLatin1String("prefix")).toString();
        } else if (xml.name() == QLatin1String("file")) {
            const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
            listed << QStringLiteral(":%1/%2 = %3").arg(prefix, alias, xml.readElementText());
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    QStringList expected;
    for (const QString& name : kEmbedded)
        expected << QStringLiteral(":/pictures/%1.pixels = embedded/%1.pixels").arg(name);
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed, expected);
}

// The stored form: the header's four words, then the bitmap's pixels, opaque for the field, the figures with
// their white corner colour fully transparent (0) and every other pixel opaque.
TEST(Pictures, EmbeddedPicturesAreStoredAsTheirBitmapsAreDrawn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(picgen::writeAll(dir.path(), kIconSizes).isEmpty());
    for (const QString& name : kEmbedded) {
        SCOPED_TRACE(name.toStdString());
        const QImage bitmap = QImage(dir.filePath("embedded/" + name + ".bmp")).convertToFormat(QImage::Format_RGB32);
        QFile file(dir.filePath("embedded/" + name + ".pixels"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_EQ(bytes.size(), 16 + 4 * bitmap.width() * bitmap.height());
        std::array<std::uint32_t, 4> header{};
        std::memcpy(header.data(), bytes.constData(), sizeof header);
        const bool keyed = name != "Spielfeld";
        EXPECT_EQ(header, (std::array<std::uint32_t, 4>{0x4C585053u, static_cast<std::uint32_t>(bitmap.width()),
                                                        static_cast<std::uint32_t>(bitmap.height()), keyed ? 2u : 1u}));
        int wrong = 0;
        int transparent = 0;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x) {
                std::uint32_t got = 0;
                std::memcpy(&got, bytes.constData() + 16 + 4 * (y * bitmap.width() + x), sizeof got);
                const bool key = keyed && bitmap.pixel(x, y) == qRgb(255, 255, 255);
                transparent += key;
                wrong += got != (key ? 0u : bitmap.pixel(x, y));
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(transparent > 0, keyed);
    }
}

TEST(Pictures, FieldFileHoldsTheDrawnFieldPixelForPixel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(picgen::writeAll(dir.path(), kIconSizes).isEmpty());
    const QImage loaded(dir.filePath("embedded/Spielfeld.bmp"));
    EXPECT_EQ(loaded.convertToFormat(QImage::Format_RGB32), picgen::drawField());
}

TEST(Pictures, SpriteFilesKeepAPureWhiteBottomLeftPixel)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(picgen::writeAll(dir.path(), kIconSizes).isEmpty());
    for (const Expected& file : expectedFiles()) {
        if (file.path.endsWith("Spielfeld.bmp") || file.path.endsWith("GameOver.bmp") || !file.bits)
            continue; // drawn opaque, or the icon with its own transparency
        const QImage loaded(dir.filePath(file.path));
        EXPECT_EQ(loaded.pixel(0, loaded.height() - 1), qRgb(255, 255, 255)) << file.path.toStdString();
    }
}

TEST(Pictures, ReportsWhatCannotBeWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A plain file where the output folder should be.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Every picture, and the list of the embedded ones.
    EXPECT_EQ(picgen::writeAll(dir.filePath("blocked"), kIconSizes).size(),
              static_cast<qsizetype>(expectedFiles().size() + 1));
}
