// Picture files: bitmaps read with their size checked before decoding, decoded once per change of the file.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace tk {

// No picture of the game comes near these; a file that claims more is refused before it is decoded.
inline constexpr int kMaxPictureSide = 2048;                                     // pixels, width and height alike
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t{16} * 1024 * 1024; // decoded, at 4 bytes per pixel

// What a bitmap's header says, for the checks made before decoding.
struct BitmapHeader {
    std::int64_t width = 0;
    std::int64_t height = 0; // rows, whichever way they are stored
    int bitsPerPixel = 0;
    int compression = 0; // 0 none, 1 RLE8, 2 RLE4, 3 bit-fields
    std::int64_t pixelsAt = 0;
    bool os2 = false; // the 12-byte header of OS/2 1.x, with 16-bit sizes
};

// The header of a Windows or OS/2 bitmap; nothing when the bytes are no bitmap the reader knows.
std::optional<BitmapHeader> readBitmapHeader(QByteArrayView bytes);
// Whether a picture of that header stays within kMaxPictureSide and kMaxPictureBytes.
bool withinBounds(const BitmapHeader& header);
// Sets Qt's own limit for every image it decodes (icons, any format) to kMaxPictureBytes.
void limitPictureAllocations();

// A decoded picture file and its drawn forms, shared by every sprite that shows it.
class LoadedPicture {
public:
    explicit LoadedPicture(QImage picture) : picture_(std::move(picture)) {}
    const QImage& picture() const { return picture_; }
    // Drawn opaque: 32-bit without alpha.
    const QImage& opaque() const;
    // Drawn transparent: the bottom-left pixel's colour left out, premultiplied.
    const QImage& keyed() const;

private:
    QImage picture_;
    mutable QImage opaque_;
    mutable QImage keyed_;
};

// The picture with every pixel of the bottom-left pixel's colour made fully transparent, premultiplied.
QImage keyedOut(const QImage& picture);

// Reads a bitmap file by a path relative to the working directory, or an embedded one (":/..."). A file
// read before and unchanged since (same file, size and modification time) is not read again.
// Throws Error with the player's text, naming the file and saying what is wrong.
std::shared_ptr<const LoadedPicture> loadBitmapFile(const QString& path);
// The same, with a null picture when it cannot be read.
QImage readBitmap(const QString& path);
// Drops every picture kept for reuse; sprites keep what they show.
void forgetPictures();

} // namespace tk
