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
    // The window joins the two places into one rectangle where that costs few pixels more.
    owner_.invalidate(old);
    owner_.invalidate(geometry_);
}

void Item::changed() const
{
    if (visible_)
        owner_.invalidate(geometry_);
}

} // namespace tk
