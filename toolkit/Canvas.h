// What a light control needs of the window it lies on: a repaint of the part it covers. Window implements it.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

namespace tk {

class Canvas {
public:
    // Repaints the given part of the client area at the next paint.
    virtual void invalidate(const QRect& area) = 0;

protected:
    Canvas() = default;
    ~Canvas() = default;
    Canvas(const Canvas&) = default;
    Canvas& operator=(const Canvas&) = default;
};

} // namespace tk
