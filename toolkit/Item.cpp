// A light control that its window paints itself, in creation order.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Item.h"

namespace tk {

Item::Item(Canvas& owner, QRect geometry, bool visible) : owner_(owner), geometry_(geometry), visible_(visible) {}

void Item::setVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    owner_.invalidate(geometry_);
}

void Item::setGeometry(const QRect& geometry)
{
    if (geometry == geometry_)
        return;
    const QRect old = geometry_;
    geometry_ = geometry;
    if (!visible_)
        return;
    // A step that overlaps the old place repaints both as one rectangle: a few more pixels at the corners
    // of a diagonal step, but one rectangle to paint and send rather than a band of them.
    if (old.intersects(geometry_)) {
        owner_.invalidate(old | geometry_);
    } else {
        owner_.invalidate(old);
        owner_.invalidate(geometry_);
    }
}

void Item::changed() const
{
    if (visible_)
        owner_.invalidate(geometry_);
}

} // namespace tk
