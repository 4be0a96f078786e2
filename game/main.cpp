// The game's entry point: the start under its guard, the game window as the main window, then the event loop.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/FSpielDescription.h"
#include "game/ULevel.h"
#include "toolkit/Application.h"
#include "toolkit/StartGuard.h"

#include <exception>

int main(int argc, char** argv)
{
    const tk::StartGuard guard; // until the first frame is on the screen
    for (const auto& why : {tk::Application::missingDescriptors, tk::Application::prepareDisplay})
        if (const QString reason = why(); !reason.isEmpty())
            tk::endWithLine(reason);
    try {
        tk::Application app(argc, argv, spielFrame().outerSize);
        // The installed desktop entry and icon carry this id (desktop/CMakeLists.txt); the icon is embedded too.
        tk::Application::setDesktopIdentity(QStringLiteral(SPIEL_APP_ID), QStringLiteral(":/icons"));
        TFSpiel window; // becomes FSpiel, the main window
        return app.run(window);
    } catch (const std::exception& e) {
        tk::endWithLine(QString::fromLocal8Bit(e.what()));
    }
}
