// An image control: a picture at a place, fixed-size or sized by its picture, optionally transparent.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Sprite.h"

#include <QDir>
#include <QPainter>
#include <stdexcept>

namespace tk {

// Starts without a picture: until one is taken, paint draws nothing and opaqueArea stays empty.
Sprite::Sprite(Canvas& owner, QRect geometry, bool visible, SpriteLook look)
    : Item(owner, geometry, visible), look_(look)
{}

void Sprite::loadPicture(const QString& path)
{
    const Drawn how = look_.transparent ? Drawn::Keyed : Drawn::Opaque;
    std::shared_ptr<const LoadedPicture> loaded = loadBitmapFile(QDir::fromNativeSeparators(path), how);
    takePicture(loaded->picture(), loaded->drawn(how));
    // Replaced last, so the previous file's picture is released only once picture_ and shown_ have
    // moved on to the new one.
    loaded_ = std::move(loaded);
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
    // Called on both sides of the swap because autoSize may change the geometry in between: the
    // old extent and the new one both count as changed.
    changed();
    picture_ = picture;
    shown_ = drawn;
    // A null image reports no alpha channel either, so it has to be ruled out separately.
    opaque_ = !shown_.isNull() && !shown_.hasAlphaChannel();
    pixels_.reset();
    if (look_.autoSize && !picture_.isNull())
        setGeometry(QRect(left(), top(), picture_.width(), picture_.height()));
    changed();
}

const PixelMap& Sprite::pixels() const
{
    // Built on the first read after a picture change; the returned reference holds only until the
    // next takePicture.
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
    // For a sprite at (100, 50), a part starting at (110, 60) is read from (10, 10) in the
    // picture.
    painter.drawImage(part.topLeft(), shown_, part.translated(-left(), -top()));
}

QRect Sprite::opaqueArea() const
{
    if (!opaque_)
        return {};
    const QRect place = geometry();
    // A 50x40 control showing a 30x60 picture covers 30x40; claiming more would make
    // Window::paintParts skip items that still show.
    return {place.topLeft(), place.size().boundedTo(shown_.size())};
}

} // namespace tk
