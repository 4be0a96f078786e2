// Picture files: bitmaps read with their size checked before decoding, decoded once per change of the file.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PictureFile.h"

#include "toolkit/Error.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <list>
#include <sys/stat.h>
#include <unistd.h>

namespace tk {

namespace {

// Header, a full palette and some slack: a file longer than this beside a bounded picture is no picture of ours.
constexpr std::int64_t kMaxFileBytes = kMaxPictureBytes + std::int64_t{64} * 1024;
// The pictures kept for reuse: the game has twenty files; a few more do no harm.
constexpr std::size_t kKeptPictures = 32;
constexpr std::int64_t kKeptBytes = std::int64_t{64} * 1024 * 1024;

// Why a picture file cannot be loaded, in the words of the error box.
enum class Why {
    Missing,
    NotPlain,
    NotAllowed,
    LinkToNothing,
    LinkInCircle,
    NoBitmap,
    TooLarge,
    NoFilesLeft,
    Unreadable
};

QString whyText(Why why)
{
    switch (why) {
    case Why::Missing: return QStringLiteral("sie fehlt");
    case Why::NotPlain: return QStringLiteral("sie ist keine gewöhnliche Datei");
    case Why::NotAllowed: return QStringLiteral("sie darf nicht gelesen werden");
    case Why::LinkToNothing: return QStringLiteral("sie ist ein Verweis, der ins Leere führt");
    case Why::LinkInCircle: return QStringLiteral("sie ist ein Verweis, der im Kreis führt");
    case Why::NoBitmap: return QStringLiteral("sie ist keine lesbare Bitmap");
    case Why::TooLarge: return QStringLiteral("sie ist zu groß");
    case Why::NoFilesLeft: return QStringLiteral("es sind zu viele Dateien geöffnet");
    case Why::Unreadable: return QStringLiteral("sie lässt sich nicht lesen");
    }
    return {};
}

[[noreturn]] void refuse(const QString& path, Why why)
{
    throw Error(QStringLiteral("Die Bilddatei \u201E%1\u201C kann nicht geladen werden: %2.")
                    .arg(QDir::toNativeSeparators(path), whyText(why)));
}

// What an errno of lstat, stat or open says about the file.
Why fromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG: return Why::Missing;
    case EACCES:
    case EPERM: return Why::NotAllowed;
    case ELOOP: return Why::LinkInCircle;
    case EMFILE:
    case ENFILE: return Why::NoFilesLeft;
    default: return Why::Unreadable;
    }
}

std::int64_t number(QByteArrayView bytes, qsizetype at, int size)
{
    std::int64_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Whether a run-length stream defines every pixel, row by row, before its end mark. Qt's reader leaves the
// pixels a stream skips as the heap held them: those of a row ended short, of a jump (code 2) and of rows
// after an early end. A run past the end of its row is no stream an encoder writes: refused as well.
bool runsDefineEveryPixel(QByteArrayView bytes, const BitmapHeader& h)
{
    const std::int64_t size = bytes.size();
    std::int64_t at = h.pixelsAt;
    std::int64_t x = 0;
    std::int64_t rows = 0;
    while (at <= size - 2) {
        const int count = static_cast<unsigned char>(bytes[at]);
        const int code = static_cast<unsigned char>(bytes[at + 1]);
        at += 2;
        if (count > 0) { // a run of one colour
            x += count;
            if (x > h.width)
                return false;
        } else if (code == 0) { // end of a row
            if (x != h.width)
                return false;
            x = 0;
            if (++rows == h.height)
                return true;
        } else if (code == 1) { // end of the picture: only after its last pixel
            return rows == h.height - 1 && x == h.width;
        } else if (code == 2) { // a jump right and down, over pixels it leaves undefined
            return false;
        } else { // that many pixels as they stand, padded to a whole word
            x += code;
            if (x > h.width)
                return false;
            const std::int64_t pixelBytes = h.compression == 1 ? code : (code + 1) / 2;
            at += (pixelBytes + 1) / 2 * 2;
        }
    }
    return false; // the stream ends without its end mark
}

// Whether the bytes define every pixel the header promises: all rows of an uncompressed bitmap, and for a
// run-length one a stream that defines each pixel inside the file.
bool complete(QByteArrayView bytes, const BitmapHeader& h)
{
    if (h.compression == 1 || h.compression == 2)
        return runsDefineEveryPixel(bytes, h);
    const std::int64_t rowBytes = (h.width * h.bitsPerPixel + 31) / 32 * 4;
    return rowBytes * h.height <= bytes.size() - h.pixelsAt;
}

// Decodes a whole bitmap file that is already in memory, with its size checked first.
QImage decode(const QString& path, const QByteArray& bytes)
{
    const std::optional<BitmapHeader> header = readBitmapHeader(bytes);
    if (!header)
        refuse(path, Why::NoBitmap);
    if (!withinBounds(*header))
        refuse(path, Why::TooLarge);
    if (!complete(bytes, *header))
        refuse(path, Why::NoBitmap);
    static const bool limited = (limitPictureAllocations(), true); // also where no tk::Application was made
    (void)limited;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Only the BMP reader is asked: no image plugins are loaded and probed for it.
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    QImage picture = reader.read();
    if (picture.isNull() || picture.width() != header->width || picture.height() != header->height)
        refuse(path, Why::NoBitmap);
    return picture;
}

// One file as it was when it was read: a changed file differs in one of these, or in its bytes.
struct Kept {
    QString path;
    dev_t device;
    ino_t inode;
    std::int64_t size;
    timespec modified;
    timespec changed;
    QByteArray bytes;
    std::shared_ptr<const LoadedPicture> picture;

    bool sameFile(const struct stat& s) const
    {
        return device == s.st_dev && inode == s.st_ino && size == s.st_size && modified.tv_sec == s.st_mtim.tv_sec
               && modified.tv_nsec == s.st_mtim.tv_nsec && changed.tv_sec == s.st_ctim.tv_sec
               && changed.tv_nsec == s.st_ctim.tv_nsec;
    }
    std::int64_t cost() const { return bytes.size() + 3 * picture->picture().sizeInBytes(); }
};

std::list<Kept>& kept() // most recently used first
{
    static std::list<Kept> pictures;
    return pictures;
}

void keep(Kept entry)
{
    std::list<Kept>& all = kept();
    all.push_front(std::move(entry));
    std::int64_t total = 0;
    for (const Kept& k : all)
        total += k.cost();
    while (all.size() > 1 && (all.size() > kKeptPictures || total > kKeptBytes)) {
        total -= all.back().cost();
        all.pop_back();
    }
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::shared_ptr<const LoadedPicture> loadEmbedded(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(path, Why::Missing);
    return std::make_shared<const LoadedPicture>(decode(path, file.readAll()));
}

} // namespace

std::optional<BitmapHeader> readBitmapHeader(QByteArrayView bytes)
{
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    BitmapHeader h;
    h.pixelsAt = number(bytes, 10, 4);
    const std::int64_t headerSize = number(bytes, 14, 4);
    if (headerSize == 12) {
        h.os2 = true;
        h.width = number(bytes, 18, 2);
        h.height = number(bytes, 20, 2);
        h.bitsPerPixel = static_cast<int>(number(bytes, 24, 2));
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 || headerSize == 108
               || headerSize == 124) {
        if (bytes.size() < 14 + 40)
            return std::nullopt;
        h.width = static_cast<std::int32_t>(number(bytes, 18, 4));
        h.height =
            std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(number(bytes, 22, 4)))); // < 0: top-down
        h.bitsPerPixel = static_cast<int>(number(bytes, 28, 2));
        const std::int64_t compression = number(bytes, 30, 4);
        if (compression > 3)
            return std::nullopt;
        h.compression = static_cast<int>(compression);
    } else {
        return std::nullopt;
    }
    const int b = h.bitsPerPixel;
    const bool knownDepth = b == 1 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32;
    const bool fits = h.compression == 0 || (h.compression == 1 && b == 8) || (h.compression == 2 && b == 4)
                      || (h.compression == 3 && (b == 16 || b == 32));
    if (h.width <= 0 || h.height <= 0 || !knownDepth || !fits)
        return std::nullopt;
    // Qt's reader reads the colour masks and the palette, then moves on to the pixels but never back: tables
    // that run into the pixels would shift them, and the last rows would be missing.
    std::int64_t tablesEnd = 14 + headerSize;
    if (h.compression == 3 && headerSize < 108)
        tablesEnd += 12; // the masks follow a header that has no room for them
    if (b <= 8) {
        const std::int64_t used = h.os2 ? 0 : number(bytes, 46, 4);
        const std::int64_t colours = used != 0 ? used : std::int64_t{1} << b;
        if (colours > 256)
            return std::nullopt;
        tablesEnd += colours * (h.os2 ? 3 : 4);
    }
    if (h.pixelsAt < tablesEnd)
        return std::nullopt;
    return h;
}

void limitPictureAllocations()
{
    QImageReader::setAllocationLimit(static_cast<int>(kMaxPictureBytes / (std::int64_t{1024} * 1024)));
}

bool withinBounds(const BitmapHeader& header)
{
    return header.width <= kMaxPictureSide && header.height <= kMaxPictureSide
           && header.width * header.height * 4 <= kMaxPictureBytes;
}

const QImage& LoadedPicture::opaque() const
{
    if (opaque_.isNull() && !picture_.isNull())
        opaque_ = picture_.convertToFormat(QImage::Format_RGB32);
    return opaque_;
}

const QImage& LoadedPicture::keyed() const
{
    if (keyed_.isNull() && !picture_.isNull())
        keyed_ = keyedOut(picture_);
    return keyed_;
}

QImage keyedOut(const QImage& picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = out.pixel(0, out.height() - 1) | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == key)
                line[x] = 0;
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

std::shared_ptr<const LoadedPicture> loadBitmapFile(const QString& path)
{
    if (path.startsWith(QLatin1String(":/")))
        return loadEmbedded(path);

    const QByteArray name = QFile::encodeName(path);
    struct stat s {};
    if (::lstat(name.constData(), &s) != 0)
        refuse(path, fromErrno(errno));
    if (S_ISLNK(s.st_mode) && ::stat(name.constData(), &s) != 0)
        refuse(path, errno == ENOENT ? Why::LinkToNothing : fromErrno(errno));
    // Only a plain file: a pipe or a device of that name would block the game or never end.
    if (!S_ISREG(s.st_mode))
        refuse(path, Why::NotPlain);
    const Descriptor file{::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (file.fd < 0)
        refuse(path, fromErrno(errno));
    if (::fstat(file.fd, &s) != 0 || !S_ISREG(s.st_mode)) // replaced since the look above
        refuse(path, Why::NotPlain);
    if (s.st_size > kMaxFileBytes)
        refuse(path, Why::TooLarge);

    QByteArray bytes(static_cast<qsizetype>(s.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + got, static_cast<std::size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            refuse(path, Why::Unreadable);
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);

    std::list<Kept>& all = kept();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->path != path)
            continue;
        if (it->sameFile(s) && it->bytes == bytes) {
            all.splice(all.begin(), all, it);
            return all.front().picture;
        }
        all.erase(it); // the file has changed: read anew
        break;
    }
    auto picture = std::make_shared<const LoadedPicture>(decode(path, bytes));
    keep({path, s.st_dev, s.st_ino, s.st_size, s.st_mtim, s.st_ctim, std::move(bytes), picture});
    return picture;
}

QImage readBitmap(const QString& path)
{
    try {
        return loadBitmapFile(path)->picture();
    } catch (const Error&) {
        return {};
    }
}

void forgetPictures() { kept().clear(); }

} // namespace tk
