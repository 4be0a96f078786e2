// Plays the real game in a real window up to the highscore window's name field, as the game's main does,
// then waits there: check_lost_display.sh takes the X server away at that moment. Prints "Namensfeld"
// once the name field is shown.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Player.h"
#include "toolkit/WidgetAccess.h"

#include "movers/UHarryMotion.h"
#include "movers/UPlayermotion.h"
#include "random/Random.h"
#include "scores/UFHighscore.h"
#include "toolkit/Application.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv)
{
    if (const QString why = tk::Application::missingDisplay(); !why.isEmpty()) {
        std::fprintf(stderr, "spiel_lost_display: %s\n", qPrintable(why));
        return 2;
    }
    tk::Application app(argc, argv);
    rng::pinRandomSeed(1234);
    TFSpiel window; // on main's stack, as in the game
    // Once the window runs: park the first car (10 points), put the driver where Harry stands, and let the
    // game's own timer end the game; its modal highscore window then shows the name field of rank 1.
    QTimer::singleShot(0, &tk::qtWidget(window), [&window] {
        if (!driveToFreeSlot(window) || window.Im_Auto) {
            std::fprintf(stderr, "spiel_lost_display: no free slot reached\n");
            QCoreApplication::exit(2);
            return;
        }
        Playermotion->Aussteigen(HarryMotion->GetX(), HarryMotion->GetY());
    });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&watch] {
        if (Highscore && Highscore->isVisible() && Highscore->E1Name->visible()) {
            watch.stop();
            std::printf("Namensfeld\n");
            std::fflush(stdout);
        }
    });
    watch.start(20);
    return app.run(window);
}
