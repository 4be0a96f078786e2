// The list of pictures the build needs, by path below the output folder, and writing them all.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/Pictures.h"

#include "picgen/Cars.h"
#include "picgen/Field.h"
#include "picgen/Figures.h"
#include "picgen/GameOver.h"
#include "picgen/Icon.h"
#include "picgen/PlayerCar.h"

#include <QDir>
#include <QFileInfo>
#include <array>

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

// ":/pictures/<name>.bmp" is written as "embedded/<name>.bmp", which the build embeds under that name.
QString embeddedPath(std::string_view resource)
{
    resource.remove_prefix(bilddateien::kEmbeddedPrefix.size());
    return QStringLiteral("embedded/") + QString::fromUtf8(resource.data(), static_cast<qsizetype>(resource.size()));
}

} // namespace

std::vector<Picture> drawAll()
{
    std::vector<Picture> all{
        {embeddedPath(bilddateien::kSpielfeldBild), drawField()},
        {embeddedPath(bilddateien::kAutoBild), drawPlayerCar()},
        {embeddedPath(bilddateien::kHarryBild), drawHarry()},
        {embeddedPath(bilddateien::kOmaBild), drawOma()},
        {embeddedPath(bilddateien::kPlayerBild), drawWalker()},
        {embeddedPath(bilddateien::kHarrysAutoBild), drawHarrysCar(false)},
        {embeddedPath(bilddateien::kHarrysAuto2Bild), drawHarrysCar(true)},
    };
    for (const CarFile& file : kSlotHeadings)
        for (std::size_t model = 0; model < kCarModels.size(); ++model)
            all.push_back({carPath(file, model), drawCar(model, file.heading)});
    all.push_back({carPath(kPlayerLeft, kPlayerModel), drawCar(kPlayerModel, kPlayerLeft.heading)});
    all.push_back({QStringLiteral("files/") + QLatin1String(bilddateien::kGameOverFile), drawGameOver()});
    for (const int size : kIconSizes)
        all.push_back({QStringLiteral("icons/%1.png").arg(size), drawIcon(size)});
    return all;
}

QStringList writeAll(const QString& outdir)
{
    QStringList failed;
    const QDir root(outdir);
    for (const Picture& picture : drawAll()) {
        const QString path = root.filePath(picture.path);
        // The format follows the suffix: BMP for the game's pictures, PNG for the icons.
        if (!QDir().mkpath(QFileInfo(path).path()) || !picture.image.save(path))
            failed.append(path);
    }
    return failed;
}

} // namespace picgen
