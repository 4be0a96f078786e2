// The scale the game's windows are drawn at.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Scale.h"

#include <cmath>

namespace tk {

double chooseScale(double desktopScale, QSize available, QSize outer)
{
    const auto fits = [&](double scale) {
        return outer.width() * scale <= available.width() && outer.height() * scale <= available.height();
    };
    const double rounded = std::max(1.0, std::round(desktopScale)); // as Qt rounds, halves up
    if (fits(rounded))
        return rounded;
    if (desktopScale > 1 && fits(desktopScale))
        return desktopScale;
    for (double whole = std::ceil(desktopScale) - 1; whole > 1; --whole)
        if (fits(whole))
            return whole;
    return 1;
}

} // namespace tk
