// Writes the bitmap fuzzer's seed files into a folder: the bitmaps of the tests, written byte by byte
// (tests/support/Bitmaps.cpp): every depth, compression and header, files cut short, size bombs, and the
// files that leave pixels undefined.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Bitmaps.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.removeRecursively();
    if (!QDir().mkpath(folder.path()))
        return 1;

    std::vector<NamedBitmapShape> shapes = bitmapKinds();
    for (NamedBitmapShape& s : shapes) {
        if (s.shape.packing == Packing::Rle4 || s.shape.packing == Packing::Rle8) { // 7 x 4: rows of an odd width
            s.shape.width = 7;
            s.shape.height = 4;
        }
    }
    shapes.push_back({"car_30x30_8bit", {.width = 30, .height = 30, .bits = 8}});
    std::vector<HoledBitmap> seeds;
    for (const NamedBitmapShape& s : shapes) {
        const QByteArray whole = makeBitmap(s.shape);
        seeds.push_back({s.name, whole});
        seeds.push_back({"cut", whole.left(whole.size() - 3)});
    }
    seeds.push_back({"bomb_rle8", makeBomb({.width = 5600, .height = 5600, .bits = 8, .packing = Packing::Rle8})});
    seeds.push_back({"bomb_24bit", makeBomb({.width = 2049, .height = 1, .bits = 24})});
    for (const HoledBitmap& h : makeHoledBitmaps())
        seeds.push_back(h);

    int n = 0;
    for (const HoledBitmap& seed : seeds) {
        QFile out(
            folder.filePath(QStringLiteral("%1-%2").arg(++n, 2, 10, QLatin1Char('0')).arg(QLatin1String(seed.name))));
        if (!out.open(QIODevice::WriteOnly) || out.write(seed.bytes) != seed.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
