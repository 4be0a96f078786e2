// picgen <outdir> <icon size>...: draws the game's pictures and its icon in the sizes given and writes them
// (BMP, PNG) below <outdir>, with the list of the embedded pictures the build compiles.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/Pictures.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <exception>
#include <vector>

int main(int argc, char** argv)
{
    const auto usage = [] {
        std::fprintf(stderr, "usage: picgen <outdir> <icon size>...\n");
        return 2;
    };
    if (argc < 2)
        return usage();
    std::vector<int> iconSizes;
    for (int i = 2; i < argc; ++i) {
        bool number = false;
        iconSizes.push_back(QByteArray(argv[i]).toInt(&number));
        if (!number)
            return usage();
    }
    try {
        const QStringList failed = picgen::writeAll(QString::fromLocal8Bit(argv[1]), iconSizes);
        for (const QString& path : failed)
            std::fprintf(stderr, "picgen: cannot write %s\n", qPrintable(path));
        return failed.isEmpty() ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "picgen: %s\n", error.what());
        return 1;
    }
}
