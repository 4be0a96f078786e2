// A picture's pixels as 24-bit colours, read straight from the picture's own memory.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PixelMap.h"

namespace tk {

PixelMap::PixelMap(const QImage& picture) : width_(picture.width()), height_(picture.height())
{
    if (picture.isNull())
        return;
    const QImage::Format format = picture.format();
    picture_ = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
                       || format == QImage::Format_ARGB32_Premultiplied
                   ? picture
                   : picture.convertToFormat(QImage::Format_RGB32);
    pixels_ = reinterpret_cast<const std::uint32_t*>(picture_.constBits());
    stride_ = static_cast<std::size_t>(picture_.bytesPerLine()) / sizeof(std::uint32_t);
}

} // namespace tk
