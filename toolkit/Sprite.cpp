// An image control: a picture at a place, fixed-size or sized by its picture, optionally transparent.
#include "toolkit/Sprite.h"

#include "toolkit/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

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

} // namespace

QImage readBitmap(const QString& path)
{
    QImageReader reader(path, "bmp");
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

Sprite::Sprite(Window& owner, QRect geometry, bool visible, SpriteLook look)
    : Item(owner, geometry, visible), look_(look)
{
}

void Sprite::loadPicture(const QString& path)
{
    const QString file = QDir::fromNativeSeparators(path);
    const QImage picture = readBitmap(file);
    if (picture.isNull()) {
        const QString why = QFileInfo(file).isFile() ? QStringLiteral("sie ist keine lesbare Bitmap")
                                                     : QStringLiteral("sie fehlt");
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
