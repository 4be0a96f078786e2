// The game's entry point: the game window as the main window, then the event loop.
#include "game/ULevel.h"
#include "toolkit/Application.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (const QString why = tk::Application::missingDisplay(); !why.isEmpty()) {
        std::fprintf(stderr, "Spiel: %s\n", qPrintable(why));
        return 1;
    }
    tk::Application app(argc, argv);
    // The installed desktop entry and icon carry this id (desktop/CMakeLists.txt); the icon is embedded too.
    tk::Application::setDesktopIdentity(QStringLiteral(SPIEL_APP_ID), QStringLiteral(":/icons"));
    TFSpiel window; // becomes FSpiel, the main window
    return app.run(window);
}
