// A light control that its window paints itself, in creation order: sprites, labels, bevels.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Canvas.h"

#include <QRect>

class QPainter;

namespace tk {

class Item {
public:
    Item(Canvas& owner, QRect geometry, bool visible);
    virtual ~Item() = default;
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    int left() const { return geometry_.x(); }
    int top() const { return geometry_.y(); }
    int width() const { return geometry_.width(); }
    int height() const { return geometry_.height(); }
    bool visible() const { return visible_; }
    QRect geometry() const { return geometry_; }

    void setLeft(int left) { setGeometry(geometry_.translated(left - geometry_.x(), 0)); }
    void setTop(int top) { setGeometry(geometry_.translated(0, top - geometry_.y())); }
    void setVisible(bool visible);

    // Draws the part of the item within area, a part of its geometry; the painter is clipped to area. The
    // window calls it only for visible items, bottom to top.
    virtual void paint(QPainter& painter, const QRect& area) const = 0;
    // The part of the client area the item covers with opaque pixels, whatever lies beneath: nothing below it
    // needs to be painted there. Empty for an item that lets anything show through.
    virtual QRect opaqueArea() const { return {}; }

protected:
    void setGeometry(const QRect& geometry);
    // Asks the window to repaint what this item covers.
    void changed() const;

private:
    Canvas& owner_;
    QRect geometry_;
    bool visible_;
};

} // namespace tk
