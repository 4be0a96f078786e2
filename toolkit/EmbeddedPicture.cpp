// The pictures the build embeds in the program, read where they lie.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/EmbeddedPicture.h"

#include "facts/Pictures.h"
#include "toolkit/PictureFile.h"

#include <QResource>
#include <array>
#include <cstdint>
#include <cstring>

namespace tk {

QImage embeddedPicture(const QString& path)
{
    const QResource resource(path);
    // A compressed resource would have to be unpacked into a copy: the build stores pictures uncompressed.
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    const uchar* data = resource.data();
    const auto size = static_cast<std::uint64_t>(resource.size());
    // QImage reads the pixels as 32-bit words: they must lie on a word's boundary, as the resource data does
    // on this platform (the header's 16 bytes keep the pixels aligned).
    if (data == nullptr || size < bilddateien::kStoredHeaderBytes
        || reinterpret_cast<std::uintptr_t>(data) % alignof(std::uint32_t) != 0)
        return {};
    std::array<std::uint32_t, 4> header{};
    std::memcpy(header.data(), data, sizeof header);
    const auto [magic, width, height, form] = header;
    const bool sized = width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide
                       && size == bilddateien::kStoredHeaderBytes + std::uint64_t{4} * width * height;
    QImage::Format format = QImage::Format_Invalid;
    if (form == static_cast<std::uint32_t>(bilddateien::StoredForm::Opaque))
        format = QImage::Format_RGB32;
    else if (form == static_cast<std::uint32_t>(bilddateien::StoredForm::Keyed))
        format = QImage::Format_ARGB32_Premultiplied;
    if (magic != bilddateien::kStoredMagic || !sized || format == QImage::Format_Invalid)
        return {};
    return QImage(data + bilddateien::kStoredHeaderBytes, static_cast<int>(width), static_cast<int>(height),
                  static_cast<qsizetype>(4 * width), format);
}

} // namespace tk
