// Plays the real game in a real window up to an open box or modal window, as the game's main does, then
// waits there for check_close_while_open.sh to close the game window the way the desktop does. Prints
// "offen <window id>" once it is open, the id of the game window's native window.
// close_while_open highscore|level|error
//   highscore: the game is over and the highscore window shows the name field, a name typed but not confirmed
//   level:     the level-done box is open
//   error:     an error box is open (the car pictures' folder is gone when the car turns)
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Player.h"
#include "toolkit/WidgetAccess.h"

#include "movers/UHarryMotion.h"
#include "movers/UPlayermotion.h"
#include "random/Random.h"
#include "scores/UFHighscore.h"
#include "toolkit/Application.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstring>

namespace {

void fail(const char* why)
{
    std::fprintf(stderr, "close_while_open: %s\n", why);
    QCoreApplication::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "highscore") != 0 && std::strcmp(mode, "level") != 0 && std::strcmp(mode, "error") != 0) {
        std::fprintf(stderr, "usage: close_while_open highscore|level|error\n");
        return 2;
    }
    tk::Application app(argc, argv);
    rng::pinRandomSeed(1234);
    TFSpiel window; // on main's stack, as in the game
    QTimer::singleShot(0, &tk::qtWidget(window), [&window, mode] {
        if (std::strcmp(mode, "error") == 0) {
            if (!QDir().rename(QStringLiteral("Autos und Figuren"), QStringLiteral("weg")))
                return fail("the car pictures could not be moved away");
            press(window, kLeft); // the turned car's picture is missing: the error box opens
            return;
        }
        if (!driveToFreeSlot(window) || window.Im_Auto)
            return fail("no free slot reached");
        if (std::strcmp(mode, "level") == 0) {
            if (!walkToExit(window)) // the only car of level 1 is parked: the level-done box opens
                fail("the exit spot was not reached");
            return;
        }
        // Harry catches the driver at the next tick; the highscore window then shows the name field of rank 1.
        Playermotion->Aussteigen(HarryMotion->GetX(), HarryMotion->GetY());
    });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* open : QApplication::topLevelWidgets()) {
            if (open == &tk::qtWidget(window) || !open->isVisible() || !open->windowHandle()
                || !open->windowHandle()->isExposed())
                continue;
            if (Highscore && open == &tk::qtWidget(*Highscore)) {
                if (!Highscore->E1Name->visible())
                    continue;
                Highscore->E1Name->setText(QStringLiteral("Ungespeichert"));
            }
            watch.stop();
            std::printf("offen %llu\n", static_cast<unsigned long long>(tk::qtWidget(window).winId()));
            std::fflush(stdout);
            return;
        }
    });
    watch.start(20);
    return app.run(window);
}
