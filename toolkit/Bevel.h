// A sunken rectangular frame.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Item.h"

namespace tk {

class Bevel final : public Item {
public:
    Bevel(Canvas& owner, QRect geometry) : Item(owner, geometry, true) {}
    void paint(QPainter& painter, const QRect& area) const override;
};

} // namespace tk
