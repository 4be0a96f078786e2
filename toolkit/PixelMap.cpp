// A plain copy of a picture's pixels as 24-bit colours, red in the low byte.
#include "toolkit/PixelMap.h"

#include <QImage>

namespace tk {

PixelMap::PixelMap(const QImage& picture)
    : width_(picture.width()), height_(picture.height())
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    colours_.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width_; ++x) {
            const QRgb p = line[x];
            colours_.push_back(static_cast<Colour>(qRed(p)) | static_cast<Colour>(qGreen(p)) << 8
                               | static_cast<Colour>(qBlue(p)) << 16);
        }
    }
}

} // namespace tk
