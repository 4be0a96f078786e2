// The game's entry point: the game window as the main window, then the event loop.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ULevel.h"
#include "toolkit/Application.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    for (const QString& why : {tk::Application::missingDisplay(), tk::Application::missingDescriptors()}) {
        if (!why.isEmpty()) {
            std::fprintf(stderr, "Spiel: %s\n", qPrintable(why));
            return 1;
        }
    }
    try {
        tk::Application app(argc, argv);
        // The installed desktop entry and icon carry this id (desktop/CMakeLists.txt); the icon is embedded too.
        tk::Application::setDesktopIdentity(QStringLiteral(SPIEL_APP_ID), QStringLiteral(":/icons"));
        TFSpiel window; // becomes FSpiel, the main window
        return app.run(window);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Spiel: %s\n", e.what());
        return 1;
    }
}
