// The game's entry point: the start under its guard, the game window as the main window, then the event loop.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/FSpielDescription.h"
#include "game/ULevel.h"
#include "toolkit/Application.h"
#include "toolkit/StartGuard.h"

#include <exception>

int main(int argc, char** argv)
{
    // The descriptors are counted before the guard starts its thread: the count cannot keep the start waiting,
    // and with none left the sanitizers' checks of that thread fail for want of one.
    if (const QString few = tk::Application::missingDescriptors(); !few.isEmpty())
        tk::endWithLine(few);
    const tk::StartGuard guard; // until the first frame is on the screen
    if (const QString unready = tk::Application::prepareDisplay(); !unready.isEmpty())
        tk::endWithLine(unready);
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
