// Pixel art from rows of colour keys, and the exact pixel operations the pictures are built with.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/Art.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace picgen {

namespace {

// '.' is tested before the table, so an ink listed under '.' is never used; if a key is listed
// twice, the first entry wins.
QRgb inkOf(char key, std::span<const Ink> inks)
{
    if (key == '.')
        return kBackground;
    const auto it = std::find_if(inks.begin(), inks.end(), [key](const Ink& ink) { return ink.key == key; });
    if (it == inks.end())
        throw std::invalid_argument(std::string("picture uses an unknown colour key: ") + key);
    return it->colour;
}

} // namespace

QImage fromArt(std::span<const std::string_view> rows, std::span<const Ink> inks, bool mirrored)
{
    if (rows.empty())
        throw std::invalid_argument("picture has no rows");
    const auto given = static_cast<int>(rows.front().size());
    // Mirrored art has no shared middle column: 15 given columns make 30, and column 14 is
    // repeated at column 15.
    const int width = mirrored ? 2 * given : given;
    QImage image(width, static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const std::string_view row = rows[y];
        // Checked before the row is indexed, since the loop below reads as many characters as the
        // first row has.
        if (static_cast<int>(row.size()) != given)
            throw std::invalid_argument("picture rows differ in length");
        for (int x = 0; x < given; ++x) {
            const QRgb colour = inkOf(row[x], inks);
            image.setPixel(x, y, colour);
            if (mirrored)
                image.setPixel(width - 1 - x, y, colour);
        }
    }
    return image;
}

QImage turnedClockwise(const QImage& image)
{
    QImage turned(image.height(), image.width(), QImage::Format_RGB32);
    // Row y becomes column height - 1 - y, so the top row ends up as the right-hand column: in a
    // 30 by 30 image (0, 0) goes to (29, 0).
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            turned.setPixel(image.height() - 1 - y, x, image.pixel(x, y));
    return turned;
}

QImage toIndexed8(const QImage& image)
{
    QList<QRgb> palette;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb colour = image.pixel(x, y); !palette.contains(colour))
                palette.append(colour);
    // This must come before the resize, which would otherwise cut off the surplus colours.
    if (palette.size() > 256)
        throw std::invalid_argument("picture has more than 256 colours");
    // A full table, so that the file is written with 8 bits per pixel; a used black comes first.
    palette.resize(256, qRgb(0, 0, 0));
    QImage indexed(image.size(), QImage::Format_Indexed8);
    // The table has to be set before any pixel, because setPixel rejects an index beyond the
    // colour table.
    indexed.setColorTable(palette);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            indexed.setPixel(x, y, static_cast<uint>(palette.indexOf(image.pixel(x, y))));
    return indexed;
}

} // namespace picgen
