// What a window has to repaint at its next frame: the rectangles its controls changed since the last one.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QRegion>
#include <vector>

namespace tk {

// Kept as rectangles until the paint, not as a region: a region allocates and merges bands at every addition,
// and a frame gathers several steps of each figure. A rectangle that overlaps a kept one becomes one with it
// where their bounding box adds at most an eighth to the pixels they cover (the steps of one figure); the box
// may in turn swallow another.
class DirtyRects {
public:
    void add(const QRect& area);
    bool empty() const { return rects_.empty(); }
    // What was added, as one region; nothing is kept afterwards.
    QRegion take();

private:
    std::vector<QRect> rects_; // its memory kept from frame to frame
};

} // namespace tk
