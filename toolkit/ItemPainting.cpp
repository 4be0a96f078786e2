// Painting a window's light controls into the rectangles that changed.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ItemPainting.h"

#include "toolkit/Rects.h"

#include <QBrush>
#include <QPainter>
#include <cmath>

namespace tk {

namespace {

using Items = std::vector<std::unique_ptr<Item>>;

void paintParts(QPainter& painter, const Items& items, const QRect& rect, const QBrush& background)
{
    std::size_t first = items.size();
    while (first > 0 && !(items[first - 1]->visible() && holds(items[first - 1]->opaqueArea(), rect)))
        --first;
    if (first == 0)
        painter.fillRect(rect, background);
    else
        --first;
    for (std::size_t i = first; i < items.size(); ++i) {
        const Item& item = *items[i];
        if (item.visible() && overlap(rect, item.geometry()))
            item.paint(painter, rect & item.geometry());
    }
}

void paintWholeItems(QPainter& painter, const Items& items, const QRect& rect, const QBrush& background)
{
    painter.fillRect(rect, background);
    for (const auto& item : items)
        if (item->visible() && overlap(rect, item->geometry()))
            item->paint(painter, item->geometry());
}

} // namespace

void paintItems(QPainter& painter, const Items& items, const QRegion& region, const QBrush& background,
                qreal devicePixelRatio)
{
    const bool whole = devicePixelRatio == std::floor(devicePixelRatio);
    for (const QRect& rect : region) {
        painter.setClipRect(rect);
        if (whole)
            paintParts(painter, items, rect, background);
        else
            paintWholeItems(painter, items, rect, background);
    }
}

} // namespace tk
