// A picture's pixels as 24-bit colours, red in the low byte, read straight from the picture's own memory.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>

namespace tk {

using Colour = std::uint32_t;

// Read outside the picture; no 24-bit colour has this value.
inline constexpr Colour kNoColour = 0xFFFFFFFFu;

class PixelMap {
public:
    PixelMap() = default;
    // Shares the picture's pixels when they are 32-bit already (no copy), else keeps one 32-bit copy. Alpha is
    // not read: a premultiplied picture's transparent pixels read as black.
    explicit PixelMap(const QImage& picture);

    int width() const { return width_; }
    int height() const { return height_; }

    Colour at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return kNoColour;
        const std::uint32_t p = pixels_[static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x)];
        // 0xAARRGGBB in memory order to 0xBBGGRR.
        return (p >> 16 & 0xFFu) | (p & 0xFF00u) | (p & 0xFFu) << 16;
    }

private:
    QImage picture_; // keeps the pixels alive; never written, so never detached
    const std::uint32_t* pixels_ = nullptr;
    std::size_t stride_ = 0; // pixels per line
    int width_ = 0;
    int height_ = 0;
};

} // namespace tk
