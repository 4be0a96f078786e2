// Picture files: bitmaps read with their size checked before decoding, decoded once per change of the file.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PictureFile.h"

#include "toolkit/Error.h"
#include "toolkit/PosixFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <list>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tk {

namespace {

// Header, a full palette and some slack: a file longer than this beside a bounded picture is no picture of ours.
constexpr std::int64_t kMaxFileBytes = kMaxPictureBytes + std::int64_t{64} * 1024;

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
    QString text = QStringLiteral("Die Bilddatei \u201E%1\u201C kann nicht geladen werden: %2")
                       .arg(QDir::toNativeSeparators(path), whyText(why));
    // A missing file mostly means a game started in the wrong folder: say where it looked and how to start it.
    if (why == Why::Missing)
        text += QStringLiteral(" im Ordner \u201E%1\u201C. Das Spiel sucht seine Bilder in dem Ordner, in dem es "
                               "gestartet wird: bitte mit \u201Emake play\u201C starten oder in seinem Ordner "
                               "\u201Erun\u201C")
                    .arg(QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absolutePath())));
    throw Error(text + u'.');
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

// The bytes of every picture alive (LoadedPicture::cost), of the file being read and of the files kept.
std::int64_t& held()
{
    static std::int64_t bytes = 0;
    return bytes;
}

// One file as it was last decoded, with its bytes: they alone decide whether it has changed.
struct Kept {
    QString path;
    QByteArray bytes;
    std::shared_ptr<const LoadedPicture> picture;
};

// The file bytes being read count against kPictureMemory until they are decoded or found unchanged.
class Reading {
public:
    explicit Reading(std::int64_t bytes) : bytes_(bytes) { held() += bytes_; }
    ~Reading() { held() -= bytes_; }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    std::int64_t bytes_;
};

// The pictures kept for reuse, most recently used first; each holds its file's bytes against kPictureMemory.
class Cache {
public:
    ~Cache() { clear(); }

    std::list<Kept>::iterator find(const QString& path)
    {
        return std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.path == path; });
    }
    std::list<Kept>::iterator end() { return kept_.end(); }
    const Kept& use(std::list<Kept>::iterator it)
    {
        kept_.splice(kept_.begin(), kept_, it);
        return kept_.front();
    }
    void drop(std::list<Kept>::iterator it)
    {
        held() -= it->bytes.size();
        kept_.erase(it);
    }
    void keep(Kept entry)
    {
        held() += entry.bytes.size();
        kept_.push_front(std::move(entry));
    }
    void clear()
    {
        while (!kept_.empty())
            drop(kept_.begin());
    }
    // Drops kept pictures, least recently used first and those no sprite shows before the others, until
    // `bytes` more fit into kPictureMemory. False when they cannot.
    bool makeRoom(std::int64_t bytes)
    {
        for (const bool shownToo : {false, true}) {
            auto it = kept_.end();
            while (it != kept_.begin() && held() + bytes > kPictureMemory) {
                const auto entry = std::prev(it);
                if (shownToo || entry->picture.use_count() == 1)
                    drop(entry); // frees the picture too where nothing else shows it
                else
                    it = entry;
            }
        }
        return held() + bytes <= kPictureMemory;
    }

private:
    std::list<Kept> kept_;
};

Cache& cache()
{
    static Cache pictures;
    return pictures;
}

// What the picture of the header will count against kPictureMemory as Qt's reader decodes it (1 bit per
// pixel, 8 for 4 and 8 bits, else 32, each line padded to 32 bits), with the drawn form: a 32-bit copy,
// except the opaque form of a 32-bit picture without alpha, which shares its pixels.
std::int64_t expectedCost(const BitmapHeader& h, std::optional<Drawn> drawn)
{
    const int bits = h.bitsPerPixel == 1 ? 1 : h.bitsPerPixel <= 8 ? 8 : 32;
    const std::int64_t form =
        drawn == Drawn::Keyed || (drawn == Drawn::Opaque && bits < 32) ? 4 * h.width * h.height : 0;
    return (h.width * bits + 31) / 32 * 4 * h.height + form;
}

QImage decode(const QString& path, const QByteArray& bytes, std::optional<Drawn> drawn)
{
    const std::optional<BitmapHeader> header = readBitmapHeader(bytes);
    if (!header)
        refuse(path, Why::NoBitmap);
    if (!withinBounds(*header))
        refuse(path, Why::TooLarge);
    if (!complete(bytes, *header))
        refuse(path, Why::NoBitmap);
    if (!cache().makeRoom(expectedCost(*header, drawn)))
        refuse(path, Why::TooLarge);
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

// The picture with its drawn form made, both counted against kPictureMemory; too large when they do not
// fit beside the pictures shown.
std::shared_ptr<const LoadedPicture> counted(const QString& path, std::shared_ptr<const LoadedPicture> picture,
                                             std::optional<Drawn> drawn)
{
    if (!cache().makeRoom(drawn ? picture->costOfMaking(*drawn) : 0))
        refuse(path, Why::TooLarge);
    if (drawn)
        picture->drawn(*drawn);
    return picture;
}

// The size, depth and compression that an OS/2 or a Windows header of that size states; false for a header
// the reader does not know or that the bytes do not hold.
bool readHeaderFields(QByteArrayView bytes, std::int64_t headerSize, BitmapHeader& h)
{
    if (headerSize == 12) {
        h.os2 = true;
        h.width = number(bytes, 18, 2);
        h.height = number(bytes, 20, 2);
        h.bitsPerPixel = static_cast<int>(number(bytes, 24, 2));
        return true;
    }
    constexpr std::array kWindowsSizes{40, 52, 56, 64, 108, 124};
    if (std::find(kWindowsSizes.begin(), kWindowsSizes.end(), headerSize) == kWindowsSizes.end()
        || bytes.size() < 14 + 40)
        return false;
    h.width = static_cast<std::int32_t>(number(bytes, 18, 4));
    h.height = std::abs(static_cast<std::int64_t>(static_cast<std::int32_t>(number(bytes, 22, 4)))); // < 0: top-down
    h.bitsPerPixel = static_cast<int>(number(bytes, 28, 2));
    const std::int64_t compression = number(bytes, 30, 4);
    h.compression = static_cast<int>(compression);
    return compression <= 3;
}

} // namespace

std::optional<BitmapHeader> readBitmapHeader(QByteArrayView bytes)
{
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    BitmapHeader h;
    h.pixelsAt = number(bytes, 10, 4);
    const std::int64_t headerSize = number(bytes, 14, 4);
    if (!readHeaderFields(bytes, headerSize, h))
        return std::nullopt;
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
    return header.width <= kMaxPictureSide && header.height <= kMaxPictureSide;
}

QImage decodeBitmap(const QString& path, const QByteArray& bytes) { return decode(path, bytes, std::nullopt); }

LoadedPicture::LoadedPicture(QImage picture) : picture_(std::move(picture)), cost_(picture_.sizeInBytes())
{
    held() += cost_;
}

LoadedPicture::~LoadedPicture() { held() -= cost_; }

std::int64_t LoadedPicture::costOfMaking(Drawn how) const
{
    const bool made = !(how == Drawn::Keyed ? keyed_ : opaque_).isNull();
    const bool shares = how == Drawn::Opaque && picture_.format() == QImage::Format_RGB32;
    return made || shares || picture_.isNull() ? 0 : std::int64_t{4} * picture_.width() * picture_.height();
}

const QImage& LoadedPicture::opaque() const
{
    if (opaque_.isNull() && !picture_.isNull()) {
        const std::int64_t more = costOfMaking(Drawn::Opaque);
        opaque_ = picture_.convertToFormat(QImage::Format_RGB32);
        cost_ += more;
        held() += more;
    }
    return opaque_;
}

const QImage& LoadedPicture::keyed() const
{
    if (keyed_.isNull() && !picture_.isNull()) {
        const std::int64_t more = costOfMaking(Drawn::Keyed);
        keyed_ = keyedOut(picture_);
        cost_ += more;
        held() += more;
    }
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
    return std::move(out).convertToFormat(QImage::Format_ARGB32_Premultiplied); // in place
}

std::shared_ptr<const LoadedPicture> loadBitmapFile(const QString& path, std::optional<Drawn> drawn)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat s {};
    if (::lstat(name.constData(), &s) != 0)
        refuse(path, fromErrno(errno));
    if (S_ISLNK(s.st_mode) && ::stat(name.constData(), &s) != 0)
        refuse(path, errno == ENOENT ? Why::LinkToNothing : fromErrno(errno));
    // Only a plain file: a pipe or a device of that name would block the game or never end.
    if (!S_ISREG(s.st_mode))
        refuse(path, Why::NotPlain);
    // Checked again on the descriptor: the name may have been replaced since the look above.
    const FileDescriptor file = openRegular(name.constData(), O_RDONLY, Links::Follow, &s);
    if (!file.valid())
        refuse(path, errno == EISDIR || errno == EINVAL ? Why::NotPlain : fromErrno(errno));
    if (s.st_size > kMaxFileBytes)
        refuse(path, Why::TooLarge);

    QByteArray bytes(static_cast<qsizetype>(s.st_size), Qt::Uninitialized);
    const Reading reading(bytes.size());
    const ssize_t got = readAtMost(file.get(), bytes.data(), static_cast<std::size_t>(bytes.size()));
    if (got < 0)
        refuse(path, Why::Unreadable);
    bytes.truncate(got);

    Cache& kept = cache();
    if (const auto it = kept.find(path); it != kept.end()) {
        if (it->bytes == bytes)
            return counted(path, kept.use(it).picture, drawn);
        kept.drop(it); // the file has changed: decoded anew
    }
    auto picture = counted(path, std::make_shared<const LoadedPicture>(decode(path, bytes, drawn)), drawn);
    kept.keep({path, bytes, picture}); // its bytes shared with those read, whose count ends on return
    return picture;
}

void forgetPictures() { cache().clear(); }

std::int64_t pictureMemory() { return held(); }

} // namespace tk
