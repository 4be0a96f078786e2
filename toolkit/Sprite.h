// An image control: a picture at a place, fixed-size or sized by its picture, optionally transparent.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Item.h"
#include "toolkit/PictureFile.h"
#include "toolkit/PixelMap.h"

#include <QImage>
#include <QString>
#include <memory>
#include <optional>

namespace tk {

struct SpriteLook {
    bool autoSize = false;    // takes the size of every picture loaded into it
    bool transparent = false; // the colour of the picture's bottom-left pixel is not drawn
};

class Sprite final : public Item {
public:
    Sprite(Canvas& owner, QRect geometry, bool visible, SpriteLook look);

    // Replaces the picture with the bitmap file at a path relative to the working directory; sprites that
    // show the same file share its decoded picture. Throws Error naming the file and saying what is wrong
    // when it cannot be read; the picture then stays as it was.
    void loadPicture(const QString& path);
    // Replaces the picture with one already in the form the sprite draws (an embedded picture): RGB32 for an
    // opaque sprite, ARGB32_Premultiplied with the key colour transparent for a transparent one. It is drawn
    // and read as it is, never copied; its transparent pixels read as black. Throws std::logic_error for a
    // picture in another form.
    void setDrawnPicture(const QImage& drawn);
    bool hasPicture() const { return !picture_.isNull(); }
    const QImage& picture() const { return picture_; }
    // The picture as it is drawn: keyed out where the sprite is transparent.
    const QImage& drawn() const { return shown_; }

    // The picture's pixel at x, y as a 24-bit colour (red in the low byte); kNoColour outside it.
    Colour pixel(int x, int y) const { return pixels().at(x, y); }
    // All of the picture's pixels, copied once per picture, for callers that read many of them.
    const PixelMap& pixels() const;

    void paint(QPainter& painter, const QRect& area) const override;
    QRect opaqueArea() const override;

private:
    void takePicture(const QImage& picture, const QImage& drawn);

    SpriteLook look_;
    QImage picture_;      // as loaded
    QImage shown_;        // prepared for drawing: the key colour made transparent where that is on
    bool opaque_ = false; // shown_ is a picture without alpha: it hides what lies beneath
    // The file's picture that picture_ and shown_ share: it counts their memory while the sprite shows them.
    std::shared_ptr<const LoadedPicture> loaded_;
    mutable std::optional<PixelMap> pixels_;
};

} // namespace tk
