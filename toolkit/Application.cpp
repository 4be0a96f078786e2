// The program's application object.
#include "toolkit/Application.h"

#include "toolkit/Window.h"

namespace tk {

QString Application::missingDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool needsScreen = platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland");
    if (needsScreen && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("Kein Bildschirm gefunden: das Spiel braucht eine grafische Sitzung "
                              "(X oder Wayland; DISPLAY und WAYLAND_DISPLAY sind leer).");
    return {};
}

Application::Application(int& argc, char** argv)
{
    // Whole-number scale factors only, so the pixel pictures are scaled by nearest neighbour, never blurred.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    app_ = std::make_unique<QApplication>(argc, argv);
}

Application::~Application() = default;

int Application::run(Window& main)
{
    main.show();
    main.activateWindow();
    return app_->exec();
}

} // namespace tk
