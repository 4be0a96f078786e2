// An image control: a picture at a place, fixed-size or sized by its picture, optionally transparent.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Sprite.h"

#include <QDir>
#include <QPainter>
#include <cmath>
#include <stdexcept>

namespace tk {

Sprite::Sprite(Canvas& owner, QRect geometry, bool visible, SpriteLook look)
    : Item(owner, geometry, visible), look_(look)
{}

void Sprite::loadPicture(const QString& path)
{
    const Drawn how = look_.transparent ? Drawn::Keyed : Drawn::Opaque;
    std::shared_ptr<const LoadedPicture> loaded = loadBitmapFile(QDir::fromNativeSeparators(path), how);
    takePicture(loaded->picture(), loaded->drawn(how));
    loaded_ = std::move(loaded);
}

void Sprite::setPicture(const QImage& picture)
{
    loaded_.reset();
    if (picture.isNull())
        takePicture(picture, QImage());
    else
        takePicture(picture, look_.transparent ? keyedOut(picture) : picture.convertToFormat(QImage::Format_RGB32));
}

void Sprite::setDrawnPicture(const QImage& drawn)
{
    const QImage::Format form = look_.transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (drawn.format() != form)
        throw std::logic_error(look_.transparent ? "a transparent sprite draws premultiplied ARGB32 pictures"
                                                 : "an opaque sprite draws RGB32 pictures");
    loaded_.reset();
    takePicture(drawn, drawn);
}

void Sprite::takePicture(const QImage& picture, const QImage& drawn)
{
    changed();
    picture_ = picture;
    shown_ = drawn;
    scaled_ = QImage();
    opaque_ = !shown_.isNull() && !shown_.hasAlphaChannel();
    pixels_.reset();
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

void Sprite::paint(QPainter& painter, const QRect& area) const
{
    // Unscaled from the top-left corner, clipped to the control: only the part of the picture within area.
    const QRect part = area & QRect(geometry().topLeft(), shown_.size());
    if (part.isEmpty())
        return;
    const QRect source = part.translated(-left(), -top());
    // At a whole device pixel ratio above 1 Qt would scale a transparent figure pixel by pixel in every paint,
    // each of its pixels becoming a square of device pixels: the figure is scaled so once, and then blended as
    // it is, which gives the same pixels at a fraction of the cost.
    if (const qreal ratio = look_.transparent ? painter.device()->devicePixelRatio() : 1;
        ratio > 1 && ratio == std::floor(ratio)) {
        const int n = static_cast<int>(ratio);
        if (scaled_.isNull() || scaled_.devicePixelRatio() != ratio) {
            scaled_ = shown_.scaled(shown_.size() * n, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            scaled_.setDevicePixelRatio(ratio);
        }
        painter.drawImage(part.topLeft(), scaled_, QRect(source.topLeft() * n, source.size() * n));
        return;
    }
    painter.drawImage(part.topLeft(), shown_, source);
}

QRect Sprite::opaqueArea() const
{
    if (!opaque_)
        return {};
    const QRect place = geometry();
    return {place.topLeft(), place.size().boundedTo(shown_.size())};
}

} // namespace tk
