// Fuzzes the bitmap reader, the game's one parser of untrusted files: the input is a picture file as the
// game reads it, through the header check, the walk of the run-length stream and the decoding.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Error.h"
#include "toolkit/PictureFile.h"

#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sanitizer/allocator_interface.h>

namespace {

// Anything that fails here is a finding: say what, then abort so that libFuzzer keeps the input.
void require(bool ok, const char* what)
{
    if (ok)
        return;
    std::fprintf(stderr, "fuzz_Bitmap: %s\n", what);
    std::abort();
}

// While set, every block the allocator hands out is filled with this byte: a picture that shows memory the
// reader never wrote then differs between two fills.
int fill = -1;

void filling(const volatile void* block, std::size_t size)
{
    if (fill >= 0)
        std::memset(const_cast<void*>(block), fill, size);
}

// The picture decoded over a heap filled with the byte; null when it is refused.
QImage decodedOver(int byte, const QByteArray& bytes)
{
    fill = byte;
    QImage picture;
    try {
        picture = tk::decodeBitmap(QStringLiteral("fuzz.bmp"), bytes);
    } catch (const tk::Error&) {
    }
    fill = -1;
    return picture;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tk::limitPictureAllocations(); // as the application does at its start
    // Qt's warnings about hostile bitmaps (a pixel indexing past a short palette, say) come with every other
    // input and filled the log by the gigabyte in five minutes; a fatal message still ends the run.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    __sanitizer_install_malloc_and_free_hooks(filling, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QImage first = decodedOver(0x00, bytes);
    if (first.isNull())
        return 0;
    // Accepted: a bitmap whose header the checks read, within the bounds, of the size the header says.
    const std::optional<tk::BitmapHeader> header = tk::readBitmapHeader(bytes);
    require(header.has_value(), "a picture was decoded from bytes whose header was refused");
    require(tk::withinBounds(*header), "a picture beyond the bounds was decoded");
    require(first.width() == header->width && first.height() == header->height,
            "the picture is not of the size its header says");
    // Compared in colours as they are drawn: QImage's own comparison called two palette pictures of the same
    // indices and palette different where pixels index past a short palette.
    const QImage second = decodedOver(0xFF, bytes);
    require(first.convertToFormat(QImage::Format_ARGB32) == second.convertToFormat(QImage::Format_ARGB32),
            "the picture shows memory the reader never wrote");

    // Its drawn forms, as the sprites make them: both of its size, the key colour left out of the keyed one.
    const tk::LoadedPicture loaded(first);
    require(loaded.opaque().size() == first.size() && loaded.keyed().size() == first.size(),
            "a drawn form is not of the picture's size");
    require(qAlpha(loaded.keyed().pixel(0, first.height() - 1)) == 0, "the key colour was drawn");
    require(loaded.cost() >= first.sizeInBytes(), "the picture counts less than it holds");
    return 0;
}
