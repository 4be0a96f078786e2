// What a window has to repaint at its next frame.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/DirtyRects.h"

#include "toolkit/Rects.h"

namespace tk {

void DirtyRects::add(const QRect& area)
{
    if (area.isEmpty())
        return;
    QRect added = area;
    for (std::size_t i = 0; i < rects_.size();) {
        const QRect& kept = rects_[i];
        if (!overlap(kept, added)) {
            ++i;
            continue;
        }
        const QRect box = bounds(kept, added);
        if (const qint64 both = covered(kept, added); pixels(box) - both <= both / 8) {
            added = box;
            rects_[i] = rects_.back();
            rects_.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    rects_.push_back(added);
}

QRegion DirtyRects::take()
{
    QRegion area;
    for (const QRect& rect : rects_)
        area += rect;
    rects_.clear();
    return area;
}

} // namespace tk
