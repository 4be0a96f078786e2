// The picture memory harness: the real game with every picture file at the largest size the reader accepts,
// played for up to 20 000 ticks or to the game's end, then its peak resident memory reported. A picture that
// does not fit beside the others is refused as too large, and the set-up stops there as it does for any
// picture that cannot be loaded.
// "--kind K" picks the files (1bit, 8bit, 24bit, 32bit, rle8 or rle4); "--max-peak-mb N" fails the run
// when the peak is above N MB or an error says anything but "too large", and sets the process's data limit
// to 2 N MB, so that a runaway allocation ends it instead of troubling the machine.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Player.h"
#include "support/Bitmaps.h"
#include "support/WorkDir.h"

#include "game/ULevel.h"
#include "random/Random.h"
#include "toolkit/Application.h"
#include "toolkit/PictureFile.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>

namespace {

constexpr int kSide = tk::kMaxPictureSide;

// A run-length stream that defines every pixel of the largest picture: runs of 255 pixels, row by row.
QByteArray largestRuns(Packing packing)
{
    QByteArray row;
    for (int left = kSide; left > 0; left -= 255) {
        row.append(static_cast<char>(std::min(left, 255)));
        row.append(packing == Packing::Rle8 ? '\x05' : '\x35');
    }
    row.append(2, '\0');
    QByteArray stream;
    for (int y = 0; y < kSide; ++y)
        stream += row;
    stream.append("\0\1", 2);
    return stream;
}

QByteArray largest(const std::string& kind)
{
    if (kind == "rle8")
        return makeBitmapWith({kSide, kSide, 8, Packing::Rle8}, largestRuns(Packing::Rle8));
    if (kind == "rle4")
        return makeBitmapWith({kSide, kSide, 4, Packing::Rle4}, largestRuns(Packing::Rle4));
    const int bits = std::atoi(kind.c_str());
    if (bits != 1 && bits != 8 && bits != 24 && bits != 32)
        return {};
    return makeBitmap({.width = kSide, .height = kSide, .bits = bits});
}

// The files of the game, each replaced by the picture.
int replaceAll(const QByteArray& picture)
{
    int files = 0;
    const QStringList names = QStringList{QStringLiteral("GameOver.bmp")}
                              + QDir(QStringLiteral("Autos und Figuren")).entryList({QStringLiteral("*.bmp")});
    for (const QString& name : names) {
        QFile f(name == QLatin1String("GameOver.bmp") ? name : QStringLiteral("Autos und Figuren/") + name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(picture) != picture.size())
            return -1;
        ++files;
    }
    return files;
}

long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string kind;
    long maxPeakMb = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--kind") == 0)
            kind = argv[i + 1];
        else if (std::strcmp(argv[i], "--max-peak-mb") == 0)
            maxPeakMb = std::atol(argv[i + 1]);
    }
    if (maxPeakMb > 0) {
        const auto limit = static_cast<rlim_t>(maxPeakMb) * 2 * 1024 * 1024;
        const rlimit data{limit, limit};
        setrlimit(RLIMIT_DATA, &data);
    }
    rng::pinRandomSeed(7);
    tk::Application app(argc, argv);
    WorkDir work;
    QByteArray picture = kind == "none" ? QByteArray() : largest(kind);
    const qsizetype fileBytes = picture.size();
    const int files = kind == "none" ? 0 : replaceAll(picture);
    picture = QByteArray(); // only the game's memory counts
    if (kind != "none" && (fileBytes == 0 || files != 20)) {
        std::fprintf(stderr,
                     "usage: spiel_picture_memory --kind none|1bit|8bit|24bit|32bit|rle8|rle4 [--max-peak-mb N]\n");
        return 2;
    }
    AnsweringHost host;
    int ticks = 0;
    {
        TFSpiel spiel;
        // The car turned all four ways (each a picture of its own), then left standing until Harry or the
        // clock ends the game and its picture is loaded.
        for (const int key : {kUp, kLeft, kLeft, kLeft, kLeft, kUp})
            press(spiel, key);
        for (; ticks < 20000 && host.modals == 0; ++ticks)
            tick(spiel, 1);
    }
    const long peak = peakKb();
    std::printf("RESULT name=pictures_%s file_bytes=%lld peak_kb=%ld ticks=%d game_over=%d errors=%zu\n", kind.c_str(),
                static_cast<long long>(fileBytes), peak, ticks, host.modals > 0 ? 1 : 0, host.errors.size());
    for (const QString& error : host.errors)
        std::printf("  error: %s\n", error.toUtf8().constData());
    for (const QString& error : host.errors)
        if (!error.endsWith(QStringLiteral("sie ist zu groß."))) {
            std::fprintf(stderr, "spiel_picture_memory: an error other than too large\n");
            return 1;
        }
    if (maxPeakMb > 0 && peak > maxPeakMb * 1024) {
        std::fprintf(stderr, "spiel_picture_memory: peak %ld KB above %ld MB\n", peak, maxPeakMb);
        return 1;
    }
    return 0;
}
