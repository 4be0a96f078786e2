// The scale the game's windows are drawn at.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Scale.h"

#include <algorithm>
#include <cmath>

namespace tk {

namespace {

constexpr double kStep = 0.25;

} // namespace

int deviceLength(int length, double scale) { return static_cast<int>(std::lround(length * scale)); }

double chooseScale(double desktopScale, QSize available, QSize outer)
{
    const auto fits = [&](double scale) {
        return deviceLength(outer.width(), scale) <= available.width()
               && deviceLength(outer.height(), scale) <= available.height();
    };
    const double largest = std::max(1.0, desktopScale);
    if (fits(largest))
        return largest;
    // The steps below the largest, from the top: the first that fits.
    for (double step = std::ceil(largest / kStep - 1) * kStep; step > kStep; step -= kStep)
        if (fits(step))
            return step;
    return kStep;
}

} // namespace tk
