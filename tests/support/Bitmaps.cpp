// Bitmap files written byte by byte for the tests.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Bitmaps.h"

#include <cstdint>
#include <vector>

namespace {

// Builds small BMP files in memory from a BitmapShape and tells which colour each pixel of
// makeBitmap must show. Both sides take a colour index from indexAt: pixelValue turns it into
// stored bits, expectedColour into the colour read back, so a change to one needs the other
// changed too. A file is the result of head followed by pixel bytes, and the pixels are made first
// because head writes their length. makeBomb and makeBitmapWith put the same head before pixel
// bytes of another kind.
void put(QByteArray& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>(value >> (8 * i) & 0xFF));
}

int paletteSize(const BitmapShape& s) { return s.bits <= 8 ? 1 << s.bits : 0; }

// 67 is odd, so the red channel alone differs for all 256 indices and no two palette entries look
// alike. Index 1 gives red 80, green 229, blue 158.
QRgb paletteColour(int i) { return qRgb((i * 67 + 13) & 0xFF, (i * 29 + 200) & 0xFF, (i * 151 + 7) & 0xFF); }

int indexAt(const BitmapShape& s, int x, int y)
{
    const int colours = s.bits <= 8 ? paletteSize(s) : 8;
    // The factor 2 shifts the pattern from row to row, so a wrong row order shows: at 8 bits, x 4
    // and y 2 give 8. With 1 bit the shift falls out and all rows are alike.
    return (x + 2 * y) % colours;
}

// 16 and 32 bits: only full or empty channels, which every depth of a channel shows exactly.
QRgb channelColour(int i) { return qRgb(i & 1 ? 255 : 0, i & 2 ? 255 : 0, i & 4 ? 255 : 0); }

std::uint32_t pixelValue(const BitmapShape& s, int x, int y)
{
    const int i = indexAt(s, x, y);
    if (s.bits <= 8)
        return static_cast<std::uint32_t>(i);
    const QRgb c = s.bits == 24 ? paletteColour(i) : channelColour(i);
    // Alpha is cut off. put then writes blue, green, red, and at 32 bits a fourth byte of zero.
    if (s.bits == 24 || s.bits == 32)
        return c & 0xFFFFFFu;
    // 16 bits: 5-5-5 plain, 5-6-5 with bit-fields
    const bool r = qRed(c), g = qGreen(c), b = qBlue(c);
    // These bits must agree with what masks writes. Index 3, red and green, gives 0xFFE0 here and
    // 0x7FE0 in the plain layout.
    if (s.packing == Packing::BitFields)
        return (r ? 0xF800u : 0) | (g ? 0x07E0u : 0) | (b ? 0x001Fu : 0);
    return (r ? 0x7C00u : 0) | (g ? 0x03E0u : 0) | (b ? 0x001Fu : 0);
}

int compressionCode(Packing p)
{
    switch (p) {
    case Packing::None: return 0;
    case Packing::Rle8: return 1;
    case Packing::Rle4: return 2;
    case Packing::BitFields: return 3;
    }
    return 0;
}

QByteArray masks(const BitmapShape& s)
{
    QByteArray m;
    if (s.bits == 16) {
        put(m, 0xF800, 4);
        put(m, 0x07E0, 4);
        put(m, 0x001F, 4);
    } else {
        put(m, 0xFF0000, 4);
        put(m, 0x00FF00, 4);
        put(m, 0x0000FF, 4);
    }
    return m;
}

// Everything before the pixels: file header, info header, masks, palette.
QByteArray head(const BitmapShape& s, qsizetype pixelBytes)
{
    QByteArray info;
    put(info, static_cast<std::uint32_t>(s.headerSize), 4);
    // This header has no field for packing or row order, so its shapes must keep Packing::None and
    // topDown false.
    if (s.headerSize == 12) {
        put(info, static_cast<std::uint32_t>(s.width), 2);
        put(info, static_cast<std::uint32_t>(s.height), 2);
        put(info, 1, 2);
        put(info, static_cast<std::uint32_t>(s.bits), 2);
    } else {
        put(info, static_cast<std::uint32_t>(s.width), 4);
        put(info, static_cast<std::uint32_t>(s.topDown ? -s.height : s.height), 4);
        put(info, 1, 2);
        put(info, static_cast<std::uint32_t>(s.bits), 2);
        put(info, static_cast<std::uint32_t>(compressionCode(s.packing)), 4);
        put(info, static_cast<std::uint32_t>(pixelBytes), 4);
        put(info, 2835, 4);
        put(info, 2835, 4);
        put(info, static_cast<std::uint32_t>(paletteSize(s)), 4);
        put(info, 0, 4);
        if (s.headerSize >= 108) {
            info += s.packing == Packing::BitFields ? masks(s) : QByteArray(12, '\0');
            put(info, 0, 4); // no alpha mask
        }
        // The fields so far take 40 bytes, or 56 with the masks. Zeros fill the rest: none for a
        // header of 40, 24 for 64, 52 for 108.
        info.append(QByteArray(s.headerSize - info.size(), '\0'));
    }
    // Headers of 108 and 124 bytes hold the masks inside. After a 40-byte header they are a block
    // of their own, which moves the pixels back by 12 bytes.
    if (s.packing == Packing::BitFields && s.headerSize == 40)
        info += masks(s);
    for (int i = 0; i < paletteSize(s); ++i) {
        const QRgb c = paletteColour(i);
        put(info, static_cast<std::uint32_t>(qBlue(c) | qGreen(c) << 8 | qRed(c) << 16), s.headerSize == 12 ? 3 : 4);
    }
    QByteArray file("BM");
    // info holds all tables by now, so both sums are final. The 8-bit default shape has 1064 bytes
    // of tables and 24 of pixels: length 1102, pixel offset 1078.
    put(file, static_cast<std::uint32_t>(14 + info.size() + pixelBytes), 4);
    put(file, 0, 4);
    put(file, static_cast<std::uint32_t>(14 + info.size()), 4);
    return file + info;
}

int storedRow(const BitmapShape& s, int row) { return s.topDown ? row : s.height - 1 - row; }

QByteArray pixels(const BitmapShape& s)
{
    QByteArray out;
    for (int row = 0; row < s.height; ++row) {
        const int y = storedRow(s, row);
        if (s.packing == Packing::Rle8 || s.packing == Packing::Rle4) {
            for (int x = 0; x < s.width; ++x) { // runs of one pixel
                const auto i = static_cast<char>(pixelValue(s, x, y));
                out.append('\1');
                // A 4-bit run takes its first pixel from the high half of the byte. Index 3 is
                // written as 0x33, so both halves agree.
                out.append(s.packing == Packing::Rle8 ? i : static_cast<char>(i << 4 | i));
            }
            out.append(2, '\0'); // end of the row
            continue;
        }
        QByteArray line;
        std::uint32_t acc = 0;
        int filled = 0;
        for (int x = 0; x < s.width; ++x) {
            const std::uint32_t v = pixelValue(s, x, y);
            if (s.bits >= 8) {
                put(line, v, s.bits / 8);
                continue;
            }
            // The leftmost pixel ends up in the highest bits. Five 1-bit pixels 0 1 0 1 0 leave
            // 01010 in acc, and the shift after the loop makes that 0x50.
            acc = acc << s.bits | v;
            filled += s.bits;
            if (filled == 8) {
                line.append(static_cast<char>(acc));
                acc = 0;
                filled = 0;
            }
        }
        if (filled > 0)
            line.append(static_cast<char>(acc << (8 - filled)));
        while (line.size() % 4 != 0)
            line.append('\0');
        out += line;
    }
    // The length is given because the literal starts with a zero byte, where a plain C string
    // would end.
    if (s.packing == Packing::Rle8 || s.packing == Packing::Rle4)
        out += QByteArray("\0\1", 2); // end of the picture
    return out;
}

} // namespace

std::vector<NamedBitmapShape> bitmapKinds()
{
    // Fields left out keep the defaults of BitmapShape. The width of 5 makes uncompressed rows of
    // every depth below 32 bits need padding.
    return {
        {"1bit", {.bits = 1}},
        {"4bit", {.bits = 4}},
        {"8bit", {.bits = 8}},
        {"16bit", {.bits = 16}},
        {"24bit", {.bits = 24}},
        {"32bit", {.bits = 32}},
        {"rle4", {.bits = 4, .packing = Packing::Rle4}},
        {"rle8", {.bits = 8, .packing = Packing::Rle8}},
        {"bitfields16", {.bits = 16, .packing = Packing::BitFields}},
        {"bitfields32", {.bits = 32, .packing = Packing::BitFields}},
        {"topdown24", {.bits = 24, .topDown = true}},
        {"topdown8", {.bits = 8, .topDown = true}},
        {"os2v1_24bit", {.bits = 24, .headerSize = 12}},
        {"os2v1_8bit", {.bits = 8, .headerSize = 12}},
        {"os2v2_8bit", {.bits = 8, .headerSize = 64}},
        {"v4_24bit", {.bits = 24, .headerSize = 108}},
        {"v5_bitfields32", {.bits = 32, .packing = Packing::BitFields, .headerSize = 124}},
    };
}

QByteArray makeBitmap(const BitmapShape& shape)
{
    const QByteArray data = pixels(shape);
    return head(shape, data.size()) + data;
}

QRgb expectedColour(const BitmapShape& s, int x, int y)
{
    const int i = indexAt(s, x, y);
    if (s.bits <= 8 || s.bits == 24)
        return paletteColour(i);
    if (s.bits == 32)
        return channelColour(i);
    // A full 5- or 6-bit channel reads as its bits shifted up, the low bits empty: 248, or 252 for 5-6-5 green.
    const QRgb c = channelColour(i);
    const int green = s.packing == Packing::BitFields ? 0xFC : 0xF8;
    return qRgb(qRed(c) ? 0xF8 : 0, qGreen(c) ? green : 0, qBlue(c) ? 0xF8 : 0);
}

// Only width and height promise the large picture; the length fields match the short data. An Rle8
// shape with a 40-byte header gives 1100 bytes whatever its size.
QByteArray makeBomb(const BitmapShape& shape)
{
    QByteArray data;
    if (shape.packing == Packing::Rle8 || shape.packing == Packing::Rle4)
        data = QByteArray(20, '\0') + QByteArray("\0\1", 2); // ten empty rows, then the end
    else
        data = QByteArray(1024, '\x55');
    return head(shape, data.size()) + data;
}

QByteArray makeBitmapWith(const BitmapShape& shape, const QByteArray& pixels)
{
    return head(shape, pixels.size()) + pixels;
}

namespace {

// The whole file of the shape with its pixel offset moved back into the tables before the pixels, and as
// many bytes cut from its end: every row the offset promises is there, counted from the offset.
QByteArray overlapped(const BitmapShape& shape, int back)
{
    QByteArray bytes = makeBitmap(shape);
    // Bytes 10 to 13 hold the pixel offset; the low two are enough, as the tables stay far below
    // 65536 bytes.
    const auto at =
        static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8);
    QByteArray offset;
    put(offset, at - static_cast<std::uint32_t>(back), 4);
    // For 6 by 3 pixels at 8 bits and back 16, the offset 1078 becomes 1062 and the 1102 bytes
    // become 1086, so 24 bytes still follow the offset. The length field keeps its old value.
    bytes.replace(10, 4, offset);
    bytes.chop(back);
    return bytes;
}

QByteArray codes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(static_cast<char>(v));
    return out;
}

} // namespace

std::vector<HoledBitmap> makeHoledBitmaps()
{
    const BitmapShape rle8{.width = 6, .height = 3, .bits = 8, .packing = Packing::Rle8};
    const BitmapShape rle4{.width = 6, .height = 3, .bits = 4, .packing = Packing::Rle4};
    const QByteArray row8 = codes({6, 5, 0, 0}); // six pixels of colour 5, end of the row
    const QByteArray row4 = codes({6, 0x35, 0, 0});
    const QByteArray end = codes({0, 1});
    // A count and a byte make a run. After a 0, another 0 ends the row, 1 ends the picture, 2
    // moves right and down by the next two bytes, and 3 announces three pixels written out. Those
    // are filled up to an even number of bytes: 1 2 3 gets a zero, 0x12 0x30 needs none. The last
    // number of overlapped covers whole table entries: 16 is four palette entries, 12 four short
    // ones or all three masks.
    return {
        {"rle8_ends_after_one_row", makeBitmapWith(rle8, row8 + end)},
        {"rle8_ends_in_mid_row", makeBitmapWith(rle8, row8 + row8 + codes({3, 5}) + end)},
        {"rle8_only_the_end", makeBitmapWith(rle8, end)},
        {"rle8_rows_of_nothing", makeBitmapWith(rle8, codes({0, 0, 0, 0, 0, 0}) + end)},
        {"rle8_short_row", makeBitmapWith(rle8, row8 + codes({3, 5, 0, 0}) + row8 + end)},
        {"rle8_jump_right", makeBitmapWith(rle8, codes({2, 5, 0, 2, 2, 0, 2, 5, 0, 0}) + row8 + row8 + end)},
        {"rle8_jump_down", makeBitmapWith(rle8, row8 + codes({0, 2, 0, 1}) + row8 + end)},
        {"rle8_jump_down_to_the_end", makeBitmapWith(rle8, codes({0, 2, 0, 3}) + end)},
        {"rle8_absolute_short_row", makeBitmapWith(rle8, codes({0, 3, 1, 2, 3, 0, 0, 0}) + row8 + row8 + end)},
        {"rle8_run_past_its_row", makeBitmapWith(rle8, codes({9, 5, 0, 0}) + row8 + end)},
        {"rle4_ends_after_one_row", makeBitmapWith(rle4, row4 + end)},
        {"rle4_short_row", makeBitmapWith(rle4, row4 + codes({5, 0x35, 0, 0}) + row4 + end)},
        {"rle4_jump_right", makeBitmapWith(rle4, codes({2, 0x35, 0, 2, 2, 0, 2, 0x35, 0, 0}) + row4 + row4 + end)},
        {"rle4_absolute_short_row", makeBitmapWith(rle4, codes({0, 3, 0x12, 0x30, 0, 0}) + row4 + row4 + end)},
        {"rle8_largest_in_1kb", makeBomb({.width = 2048, .height = 2048, .bits = 8, .packing = Packing::Rle8})},
        {"palette8_into_pixels", overlapped({.width = 6, .height = 3, .bits = 8}, 16)},
        {"palette1_into_pixels", overlapped({.width = 40, .height = 3, .bits = 1}, 4)},
        {"palette_os2_into_pixels", overlapped({.width = 6, .height = 3, .bits = 8, .headerSize = 12}, 12)},
        {"masks16_into_pixels", overlapped({.width = 6, .height = 3, .bits = 16, .packing = Packing::BitFields}, 12)},
    };
}
