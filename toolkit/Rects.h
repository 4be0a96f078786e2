// Rectangle tests as QRect's own, inline: a window's paint and its gathering of changes ask them for every
// item and rectangle, many times a frame.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <algorithm>

namespace tk {

// The number of pixels a rectangle covers, without overflow for any window.
inline qint64 pixels(const QRect& r) { return qint64(r.width()) * r.height(); }

// Whether two rectangles share a pixel.
inline bool overlap(const QRect& a, const QRect& b)
{
    return !a.isEmpty() && !b.isEmpty() && a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom()
           && b.top() <= a.bottom();
}

// Whether outer holds every pixel of inner, a rectangle that is not empty.
inline bool holds(const QRect& outer, const QRect& inner)
{
    return outer.left() <= inner.left() && inner.right() <= outer.right() && outer.top() <= inner.top()
           && inner.bottom() <= outer.bottom();
}

// The smallest rectangle holding two rectangles that are not empty.
inline QRect bounds(const QRect& a, const QRect& b)
{
    return QRect(QPoint(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                 QPoint(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

// The number of pixels two overlapping rectangles cover together.
inline qint64 covered(const QRect& a, const QRect& b)
{
    const QRect shared(QPoint(std::max(a.left(), b.left()), std::max(a.top(), b.top())),
                       QPoint(std::min(a.right(), b.right()), std::min(a.bottom(), b.bottom())));
    return pixels(a) + pixels(b) - pixels(shared);
}

} // namespace tk
