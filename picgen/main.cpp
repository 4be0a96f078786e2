// picgen <outdir>: draws the game's pictures and its icon and writes them (BMP, PNG) below <outdir>.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/Pictures.h"

#include <QString>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: picgen <outdir>\n");
        return 2;
    }
    try {
        const QStringList failed = picgen::writeAll(QString::fromLocal8Bit(argv[1]));
        for (const QString& path : failed)
            std::fprintf(stderr, "picgen: cannot write %s\n", qPrintable(path));
        return failed.isEmpty() ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "picgen: %s\n", error.what());
        return 1;
    }
}
