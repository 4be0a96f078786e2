// The game's icon for the desktop and its windows: the player's car on a parking bay, in four sizes.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/Icon.h"

#include "picgen/Art.h"
#include "picgen/PlayerCar.h"

#include <algorithm>
#include <stdexcept>

namespace picgen {

namespace {

constexpr int kBase = 32;
constexpr QRgb kAsphalt = qRgb(64, 68, 76);
constexpr QRgb kEdge = qRgb(36, 38, 44);
constexpr QRgb kBayLine = qRgb(236, 236, 228);

// The bay: an asphalt square with its corners cut off, a darker edge, and the bay's white lines
// along the left and the bottom, behind the car.
QImage drawBay()
{
    QImage image(kBase, kBase, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const auto inside = [](int x, int y) {
        const int dx = std::min(x, kBase - 1 - x);
        const int dy = std::min(y, kBase - 1 - y);
        return dx + dy >= 2; // cuts a corner of three pixels
    };
    for (int y = 0; y < kBase; ++y) {
        for (int x = 0; x < kBase; ++x) {
            if (!inside(x, y))
                continue;
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1) || x == 0
                              || y == 0 || x == kBase - 1 || y == kBase - 1;
            const bool line = (x == 3 && y >= 3 && y <= 28) || (y == 28 && x >= 3 && x <= 28);
            image.setPixel(x, y, edge ? kEdge : line ? kBayLine : kAsphalt);
        }
    }
    return image;
}

} // namespace

QImage drawIcon(int size)
{
    if (size <= 0 || size % kBase != 0)
        throw std::invalid_argument("icon size must be a multiple of 32");
    QImage icon = drawBay();
    // The car as the game window first holds it, nose to the upper right; its white background left out.
    const QImage car = drawPlayerCar();
    for (int y = 0; y < car.height(); ++y)
        for (int x = 0; x < car.width(); ++x)
            if (const QRgb colour = car.pixel(x, y); colour != kBackground)
                icon.setPixel(x + 1, y + 1, colour);
    // Nearest neighbour only: each pixel becomes a square block, never blurred.
    return icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace picgen
