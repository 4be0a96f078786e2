// Bitmap files written byte by byte for the tests: every depth, compression and header the reader meets,
// size bombs and files cut short, each with the colours it must show.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QRgb>
#include <vector>

enum class Packing { None, Rle8, Rle4, BitFields };

struct BitmapShape {
    int width = 5;
    int height = 3;
    int bits = 24; // 1, 4, 8, 16, 24 or 32
    Packing packing = Packing::None;
    int headerSize = 40;  // 12 (OS/2 1.x, 16-bit sizes), 40, 64 (OS/2 2.x), 108 or 124
    bool topDown = false; // rows stored from the top, the height written negative
};

struct NamedBitmapShape {
    const char* name;
    BitmapShape shape;
};
// Every depth, compression and header kind the bitmap reader meets, each at the default size.
std::vector<NamedBitmapShape> bitmapKinds();

// A whole bitmap file that shows expectedColour at every pixel.
QByteArray makeBitmap(const BitmapShape& shape);
// The colour the picture of makeBitmap(shape) shows at x, y, as the bitmap reader widens 16-bit colours.
QRgb expectedColour(const BitmapShape& shape, int x, int y);
// A header that promises the shape's size, followed by a few bytes of pixel data only: RLE streams that end
// at once, or a handful of uncompressed rows.
QByteArray makeBomb(const BitmapShape& shape);

// The headers and palette of the shape followed by these pixel bytes as they stand: a run-length stream or
// rows laid out by the caller.
QByteArray makeBitmapWith(const BitmapShape& shape, const QByteArray& pixels);

struct HoledBitmap {
    const char* name;
    QByteArray bytes;
};
// Files that hold every byte their header promises yet leave pixels undefined: run-length streams that end
// early, jump over pixels or leave a row short, and palettes or colour masks that run into the pixels (the
// pixels then start after the offset the header gives, and the last rows are missing).
std::vector<HoledBitmap> makeHoledBitmaps();
