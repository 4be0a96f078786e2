// An image control: a picture at a place, fixed-size or sized by its picture, optionally transparent.
#include "toolkit/Sprite.h"

#include "toolkit/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <cstdlib>

namespace tk {

namespace {

// The picture with every pixel of the bottom-left pixel's colour made fully transparent.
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

// Whether an uncompressed bitmap holds every pixel row its header promises. The reader would take a cut
// file (an interrupted copy, say) and show the missing rows black; here it counts as unreadable.
// Compressed and unusual headers are left to the reader.
bool holdsAllRows(QFile& file)
{
    const QByteArray head = file.peek(34);
    if (head.size() < 34 || !head.startsWith("BM"))
        return true;
    auto number = [&](int at, int bytes) {
        qint64 value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value * 256 + static_cast<unsigned char>(head[at + i]);
        return value;
    };
    const qint64 pixelsAt = number(10, 4);
    const qint64 headerSize = number(14, 4);
    const qint64 width = number(18, 4);
    const qint64 height = static_cast<qint32>(number(22, 4));
    const qint64 bitsPerPixel = number(28, 2);
    const qint64 compression = number(30, 4);
    if (headerSize < 40 || (compression != 0 && compression != 3) || width <= 0 || width > 0xFFFF ||
        bitsPerPixel == 0 || bitsPerPixel > 32)
        return true;
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    return pixelsAt + rowBytes * std::abs(height) <= file.size();
}

} // namespace

QImage readBitmap(const QString& path)
{
    // Only a plain file (or an embedded one): a pipe of that name would block the game for good.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || !holdsAllRows(file))
        return {};
    QImageReader reader(&file, "bmp");
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

Sprite::Sprite(Canvas& owner, QRect geometry, bool visible, SpriteLook look)
    : Item(owner, geometry, visible), look_(look)
{
}

void Sprite::loadPicture(const QString& path)
{
    const QString file = QDir::fromNativeSeparators(path);
    const QImage picture = readBitmap(file);
    if (picture.isNull()) {
        const QFileInfo info(file);
        const QString why = !info.exists()  ? QStringLiteral("sie fehlt")
                            : info.isFile() ? QStringLiteral("sie ist keine lesbare Bitmap")
                                            : QStringLiteral("sie ist keine gewöhnliche Datei");
        throw Error(QStringLiteral("Die Bilddatei \u201E%1\u201C kann nicht geladen werden: %2.")
                        .arg(QDir::toNativeSeparators(file), why));
    }
    setPicture(picture);
}

void Sprite::setPicture(const QImage& picture)
{
    changed();
    picture_ = picture;
    pixels_.reset();
    if (picture_.isNull())
        shown_ = QImage();
    else if (look_.transparent)
        shown_ = keyedOut(picture_);
    else
        shown_ = picture_.convertToFormat(QImage::Format_RGB32);
    if (look_.autoSize && !picture_.isNull())
        setGeometry(QRect(left(), top(), picture_.width(), picture_.height()));
    changed();
}

const PixelMap& Sprite::pixels() const
{
    if (!pixels_)
        pixels_.emplace(picture_);
    return *pixels_;
}

void Sprite::paint(QPainter& painter) const
{
    if (shown_.isNull())
        return;
    // Unscaled from the top-left corner, clipped to the control.
    painter.drawImage(QPoint(left(), top()), shown_,
                      QRect(0, 0, std::min(width(), shown_.width()), std::min(height(), shown_.height())));
}

} // namespace tk
