// Painting a window's light controls into the rectangles that changed, bottom to top.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Item.h"

#include <QRegion>
#include <memory>
#include <vector>

class QBrush;
class QPainter;

namespace tk {

// Paints each rectangle of the region on its own, under a clip of that one rectangle: Qt copies or blends a
// picture line by line there, where a clip of many rectangles takes its slow general path. At a whole device
// pixel ratio each item's part within the rectangle is painted, from the topmost opaque item that covers it
// (nothing beneath shows; without one, the background lies beneath all). Between whole ratios a part of a
// picture would round its edges otherwise than the whole picture does: the rectangle gets the background and
// every item over it whole, clipped, as a paint of the whole window draws them.
void paintItems(QPainter& painter, const std::vector<std::unique_ptr<Item>>& items, const QRegion& region,
                const QBrush& background, qreal devicePixelRatio);

} // namespace tk
