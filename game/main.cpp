// The game's entry point: the game window as the main window, then the event loop.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/FSpielDescription.h"
#include "game/ULevel.h"
#include "toolkit/Application.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    for (const auto& why : {tk::Application::missingDescriptors, tk::Application::prepareDisplay}) {
        if (const QString reason = why(); !reason.isEmpty()) {
            std::fprintf(stderr, "Spiel: %s\n", qPrintable(reason));
            return 1;
        }
    }
    try {
        tk::Application app(argc, argv, spielFrame().outerSize);
        // The installed desktop entry and icon carry this id (desktop/CMakeLists.txt); the icon is embedded too.
        tk::Application::setDesktopIdentity(QStringLiteral(SPIEL_APP_ID), QStringLiteral(":/icons"));
        TFSpiel window; // becomes FSpiel, the main window
        return app.run(window);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Spiel: %s\n", e.what());
        return 1;
    }
}
