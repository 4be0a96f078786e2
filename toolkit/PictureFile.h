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
inline constexpr int kMaxPictureSide = 2048; // pixels, width and height alike
// The largest picture decoded, at 4 bytes per pixel: what the side allows.
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t{4} * kMaxPictureSide * kMaxPictureSide;
// All pictures read from files together: decoded and in their drawn forms, with the files' bytes while read and
// while kept to tell a changed file. The largest picture alone fits (a 32-bit one: its file's bytes, itself and
// its keyed form); a picture beyond what is left once no longer needed ones are dropped is refused as too large.
inline constexpr std::int64_t kPictureMemory = 3 * kMaxPictureBytes + std::int64_t{64} * 1024;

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
// Whether a picture of that header stays within kMaxPictureSide.
bool withinBounds(const BitmapHeader& header);
// Sets Qt's own limit for every image it decodes (icons, any format) to kMaxPictureBytes; the application
// sets it once at its start.
void limitPictureAllocations();
// Decodes a whole bitmap file held in memory, after checking its header, its size and that it defines every
// pixel. Throws Error naming the path when it is no readable bitmap or too large.
QImage decodeBitmap(const QString& path, const QByteArray& bytes);

// How a sprite draws a picture.
enum class Drawn { Opaque, Keyed };

// A decoded picture file and its drawn forms, shared by every sprite that shows it. What it holds counts
// against kPictureMemory: the picture from its making, each drawn form from the moment it is made.
class LoadedPicture {
public:
    explicit LoadedPicture(QImage picture);
    ~LoadedPicture();
    LoadedPicture(const LoadedPicture&) = delete;
    LoadedPicture& operator=(const LoadedPicture&) = delete;

    const QImage& picture() const { return picture_; }
    // Drawn opaque: 32-bit without alpha.
    const QImage& opaque() const;
    // Drawn transparent: the bottom-left pixel's colour left out, premultiplied.
    const QImage& keyed() const;
    const QImage& drawn(Drawn how) const { return how == Drawn::Keyed ? keyed() : opaque(); }
    // The bytes that making that form would add: none once it is made, or where it shares the picture.
    std::int64_t costOfMaking(Drawn how) const;
    // The bytes it holds: the picture and the forms made, a form that shares the picture's pixels not again.
    std::int64_t cost() const { return cost_; }

private:
    QImage picture_;
    mutable QImage opaque_;
    mutable QImage keyed_;
    mutable std::int64_t cost_;
};

// The picture with every pixel of the bottom-left pixel's colour made fully transparent, premultiplied.
QImage keyedOut(const QImage& picture);

// Reads a bitmap file by a path relative to the working directory. A file whose bytes are the same as when it
// was last decoded is not decoded again (its bytes are kept beside the picture to tell).
// Throws Error with the player's text, naming the file and saying what is wrong.
// With a drawn form it is made too; a picture or form that does not fit into kPictureMemory beside the
// pictures shown is refused as too large.
std::shared_ptr<const LoadedPicture> loadBitmapFile(const QString& path, std::optional<Drawn> drawn = std::nullopt);
// Drops every picture kept for reuse; sprites keep what they show.
void forgetPictures();
// The bytes counted against kPictureMemory now: every picture alive, the bytes of a file being read and those
// kept to tell a changed file.
std::int64_t pictureMemory();

} // namespace tk
