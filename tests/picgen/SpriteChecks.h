// Checks shared by the sprite tests: the transparent background and what may be pure white.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <vector>

namespace sprite_checks {

constexpr QRgb kPureWhite = 0xffffffffu;

inline bool isPureWhite(const QImage& image, int x, int y) { return (image.pixel(x, y) | 0xff000000u) == kPureWhite; }

// Pure white pixels that cannot be reached from the bottom-left pixel through pure white
// neighbours: white inside the drawing, which the game would leave out as if it were background.
inline int whiteInsideDrawing(const QImage& image)
{
    std::vector<bool> seen(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()), false);
    const auto index = [&](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) + static_cast<std::size_t>(x);
    };
    std::vector<QPoint> todo;
    if (isPureWhite(image, 0, image.height() - 1)) {
        todo.emplace_back(0, image.height() - 1);
        seen[index(0, image.height() - 1)] = true;
    }
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint n = p + step;
            if (image.valid(n) && !seen[index(n.x(), n.y())] && isPureWhite(image, n.x(), n.y())) {
                seen[index(n.x(), n.y())] = true;
                todo.push_back(n);
            }
        }
    }
    int stray = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isPureWhite(image, x, y) && !seen[index(x, y)])
                ++stray;
    return stray;
}

// Pixels that are not pure white: what the game shows of the picture.
inline int visiblePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isPureWhite(image, x, y) ? 0 : 1;
    return count;
}

} // namespace sprite_checks
