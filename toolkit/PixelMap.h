// A plain copy of a picture's pixels as 24-bit colours, red in the low byte, for fast reads.
#pragma once

#include <cstdint>
#include <vector>

class QImage;

namespace tk {

using Colour = std::uint32_t;

// Read outside the picture; no 24-bit colour has this value.
inline constexpr Colour kNoColour = 0xFFFFFFFFu;

class PixelMap {
public:
    PixelMap() = default;
    explicit PixelMap(const QImage& picture);

    int width() const { return width_; }
    int height() const { return height_; }

    Colour at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return kNoColour;
        return colours_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Colour> colours_;
};

} // namespace tk
