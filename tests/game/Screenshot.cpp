// Makes the README's screenshot: a game under way in the real window, grabbed under the offscreen platform.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Player.h"
#include "support/WorkDir.h"
#include "toolkit/WidgetAccess.h"

#include "random/Random.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: spiel_screenshot OUTPUT.png\n");
        return 2;
    }
    const QString output = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WorkDir dir;
    AnsweringHost host;
    rng::pinRandomSeed(2026);
    TFSpiel spiel;
    // Level 1 played through, then the first car of level 2 parked and its driver on the way back.
    driveToFreeSlot(spiel);
    walkToExit(spiel);
    driveToFreeSlot(spiel);
    press(spiel, kDown, 12);
    tick(spiel, 250);
    if (spiel.Timer1.interval() == 0) {
        std::fprintf(stderr, "the game ended before the picture was taken\n");
        return 1;
    }
    spiel.show();
    QCoreApplication::processEvents();
    if (!tk::qtWidget(spiel).grab().save(output, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
