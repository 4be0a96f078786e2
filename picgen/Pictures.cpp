// The list of pictures the build needs, by path below the output folder, and writing them all.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/Pictures.h"

#include "picgen/Cars.h"
#include "picgen/FieldPicture.h"
#include "picgen/Figures.h"
#include "picgen/GameOver.h"
#include "picgen/Icon.h"
#include "picgen/PlayerCar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstdint>
#include <utility>

namespace picgen {

namespace {

struct CarFile {
    char letter;
    Heading heading;
};

// The slot rows use O, U and R; only the player's car also turns left.
constexpr std::array kSlotHeadings{CarFile{bilddateien::kSlotLetters[0], Heading::Up},
                                   CarFile{bilddateien::kSlotLetters[1], Heading::Down},
                                   CarFile{bilddateien::kSlotLetters[2], Heading::Right}};
constexpr CarFile kPlayerLeft{bilddateien::kLeftLetter, Heading::Left};
constexpr std::size_t kPlayerModel = 0;
static_assert(kCarModels[kPlayerModel] == bilddateien::kPlayerModel);

QString carPath(const CarFile& file, std::size_t model)
{
    return QStringLiteral("files/") + QString::fromStdString(bilddateien::carFile(file.letter, kCarModels[model]));
}

// ":/pictures/<name>.pixels" is made from "embedded/<name>.bmp", and written beside it as the build embeds it.
QString embeddedPath(std::string_view resource)
{
    resource.remove_prefix(bilddateien::kEmbeddedPrefix.size());
    resource.remove_suffix(bilddateien::kEmbeddedSuffix.size());
    return QStringLiteral("embedded/") + QString::fromUtf8(resource.data(), static_cast<qsizetype>(resource.size()))
           + QStringLiteral(".bmp");
}

void append(QByteArray& bytes, std::uint32_t word) { bytes.append(reinterpret_cast<const char*>(&word), sizeof word); }

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

std::vector<Picture> drawAll(const std::vector<int>& iconSizes)
{
    const auto embedded = [](const char* resource, QImage image, Embedded how) {
        return Picture{embeddedPath(resource), std::move(image), how, resource};
    };
    std::vector<Picture> all{
        // The field is drawn opaque, the figures with their white corner colour left out.
        embedded(bilddateien::kSpielfeldBild, drawField(), Embedded::Opaque),
        embedded(bilddateien::kAutoBild, drawPlayerCar(), Embedded::Keyed),
        embedded(bilddateien::kHarryBild, drawHarry(), Embedded::Keyed),
        embedded(bilddateien::kOmaBild, drawOma(), Embedded::Keyed),
        embedded(bilddateien::kPlayerBild, drawWalker(), Embedded::Keyed),
        embedded(bilddateien::kHarrysAutoBild, drawHarrysCar(false), Embedded::Keyed),
        embedded(bilddateien::kHarrysAuto2Bild, drawHarrysCar(true), Embedded::Keyed),
    };
    for (const CarFile& file : kSlotHeadings)
        for (std::size_t model = 0; model < kCarModels.size(); ++model)
            all.push_back({carPath(file, model), drawCar(model, file.heading)});
    all.push_back({carPath(kPlayerLeft, kPlayerModel), drawCar(kPlayerModel, kPlayerLeft.heading)});
    all.push_back({QStringLiteral("files/") + QLatin1String(bilddateien::kGameOverFile), drawGameOver()});
    for (const int size : iconSizes)
        all.push_back({QStringLiteral("icons/%1.png").arg(size), drawIcon(size)});
    return all;
}

QByteArray stored(const QImage& decoded, Embedded how)
{
    QImage form = decoded.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = form.pixel(0, form.height() - 1) | 0xFF000000u;
    for (int y = 0; y < form.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(form.scanLine(y));
        for (int x = 0; x < form.width(); ++x) {
            const QRgb opaque = line[x] | 0xFF000000u;
            // Fully transparent is 0 in premultiplied ARGB; every other pixel is opaque, premultiplied as it is.
            line[x] = how == Embedded::Keyed && opaque == key ? 0u : opaque;
        }
    }
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(bilddateien::kStoredHeaderBytes) + form.sizeInBytes());
    append(bytes, bilddateien::kStoredMagic);
    append(bytes, static_cast<std::uint32_t>(form.width()));
    append(bytes, static_cast<std::uint32_t>(form.height()));
    append(bytes, static_cast<std::uint32_t>(how == Embedded::Keyed ? bilddateien::StoredForm::Keyed
                                                                    : bilddateien::StoredForm::Opaque));
    for (int y = 0; y < form.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(form.constScanLine(y)), qsizetype{4} * form.width());
    return bytes;
}

QStringList writeAll(const QString& outdir, const std::vector<int>& iconSizes)
{
    QStringList failed;
    const QDir root(outdir);
    QByteArray list = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n";
    for (const Picture& picture : drawAll(iconSizes)) {
        const QString path = root.filePath(picture.path);
        // The format follows the suffix: BMP for the game's pictures, PNG for the icons.
        if (!QDir().mkpath(QFileInfo(path).path()) || !picture.image.save(path)) {
            failed.append(path);
            continue;
        }
        if (picture.embedded == Embedded::No)
            continue;
        // Made from the bitmap as written, decoded the way the game decoded it when it embedded the file.
        const QString pixels = path.chopped(4) + QLatin1String(bilddateien::kEmbeddedSuffix);
        const QImage decoded(path, "bmp");
        if (decoded.isNull() || !write(pixels, stored(decoded, picture.embedded)))
            failed.append(pixels);
        // ":/<prefix>/<name>" is the file "<name>" in the resource list's "<prefix>".
        const QString resource = QString::fromLatin1(picture.resource).mid(1);
        const qsizetype slash = resource.lastIndexOf(QLatin1Char('/'));
        list += QStringLiteral("<qresource prefix=\"%1\"><file alias=\"%2\">%3</file></qresource>\n")
                    .arg(resource.left(slash), resource.mid(slash + 1), root.relativeFilePath(pixels))
                    .toUtf8();
    }
    list += "</RCC>\n";
    if (const QString qrc = root.filePath(QStringLiteral("embedded.qrc")); !write(qrc, list))
        failed.append(qrc);
    return failed;
}

} // namespace picgen
