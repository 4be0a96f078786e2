// A sunken rectangular frame: shadow on the top and left edges, light on the bottom and right.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Bevel.h"

#include <QPainter>
#include <QPalette>

namespace tk {

void Bevel::paint(QPainter& painter, const QRect& /*area*/) const
{
    const QPalette palette;
    const QRect r = geometry();
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

} // namespace tk
