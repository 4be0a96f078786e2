// The list of pictures the build needs, by path below the output folder, and writing them all.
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
constexpr std::array kSlotHeadings{CarFile{'O', Heading::Up}, CarFile{'U', Heading::Down}, CarFile{'R', Heading::Right}};
constexpr CarFile kPlayerLeft{'L', Heading::Left};
constexpr std::size_t kPlayerModel = 0;  // audi

QString carPath(const CarFile& file, std::size_t model)
{
    return QStringLiteral("files/Autos und Figuren/%1_%2.bmp")
        .arg(QChar::fromLatin1(file.letter))
        .arg(QString::fromLatin1(kCarModels[model].data(), static_cast<qsizetype>(kCarModels[model].size())));
}

}  // namespace

std::vector<Picture> drawAll()
{
    std::vector<Picture> pictures{
        {QStringLiteral("embedded/Spielfeld.bmp"), drawField()},
        {QStringLiteral("embedded/Auto.bmp"), drawPlayerCar()},
        {QStringLiteral("embedded/Harry.bmp"), drawHarry()},
        {QStringLiteral("embedded/Oma.bmp"), drawOma()},
        {QStringLiteral("embedded/Player.bmp"), drawWalker()},
        {QStringLiteral("embedded/HarrysAuto.bmp"), drawHarrysCar(false)},
        {QStringLiteral("embedded/HarrysAuto2.bmp"), drawHarrysCar(true)},
    };
    for (const CarFile& file : kSlotHeadings)
        for (std::size_t model = 0; model < kCarModels.size(); ++model)
            pictures.push_back({carPath(file, model), drawCar(model, file.heading)});
    pictures.push_back({carPath(kPlayerLeft, kPlayerModel), drawCar(kPlayerModel, kPlayerLeft.heading)});
    pictures.push_back({QStringLiteral("files/GameOver.bmp"), drawGameOver()});
    for (const int size : kIconSizes)
        pictures.push_back({QStringLiteral("icons/%1.png").arg(size), drawIcon(size)});
    return pictures;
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

}  // namespace picgen
