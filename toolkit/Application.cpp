// The program's application object.
#include "toolkit/Application.h"

#include "toolkit/Font.h"
#include "toolkit/Window.h"

#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace tk {

namespace {

// A signal handler may do almost nothing: it writes the signal's number into a socket, and the event
// loop reads it there and ends the program in the ordinary way.
constexpr std::array kEndingSignals{SIGTERM, SIGINT};
std::array signalSocket{-1, -1}; // [0] written by the handler, [1] read by the event loop
std::array<struct sigaction, kEndingSignals.size()> previousActions{};

void onEndingSignal(int signal)
{
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[0], &byte, 1); // full socket: one is enough
    errno = savedErrno;
}

} // namespace

QString Application::missingDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool needsScreen = platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland");
    if (needsScreen && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("Kein Bildschirm gefunden: das Spiel braucht eine grafische Sitzung "
                              "(X oder Wayland; DISPLAY und WAYLAND_DISPLAY sind leer).");
    return {};
}

void Application::setDesktopIdentity(const QString& desktopId, const QString& iconFolder)
{
    QGuiApplication::setDesktopFileName(desktopId);
    // Read by the PNG reader alone: QIcon::addFile would load every image plugin to ask it about the file.
    QIcon icon;
    for (const QString& file : QDir(iconFolder).entryList({QStringLiteral("*.png")}, QDir::Files)) {
        QImageReader reader(QDir(iconFolder).filePath(file), "png");
        reader.setAutoDetectImageFormat(false);
        if (const QImage picture = reader.read(); !picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    QApplication::setWindowIcon(icon);
}

Application::Application(int& argc, char** argv)
{
    // Whole-number scale factors only, so the pixel pictures are scaled by nearest neighbour, never blurred.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // On X11 the window's pictures go to the server through the socket, not shared memory: each paint is
    // small, and a shared-memory paint costs a wake-up for the server's reply, more than the copy it saves.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    useOnlyTheGamesFace();
    app_ = std::make_unique<QApplication>(argc, argv);

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSocket.data()) != 0)
        throw std::runtime_error("no socket for the ending signals");
    signals_ = std::make_unique<QSocketNotifier>(signalSocket[1], QSocketNotifier::Read);
    QObject::connect(signals_.get(), &QSocketNotifier::activated, [this] { endOnSignal(); });
    struct sigaction action {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        ::sigaction(kEndingSignals[i], &action, &previousActions[i]);
}

Application::~Application()
{
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
        ::sigaction(kEndingSignals[i], &previousActions[i], nullptr);
    signals_.reset();
    for (int& end : signalSocket) {
        ::close(end);
        end = -1;
    }
}

int Application::run(Window& main)
{
    if (ended_)
        return 0;
    main_ = &main;
    main.show();
    main.activateWindow();
    const int result = app_->exec();
    main_ = nullptr;
    return result;
}

void Application::endOnSignal()
{
    char bytes[16];
    while (::read(signalSocket[1], bytes, sizeof bytes) > 0) {
    }
    // As if the player closed the main window: that ends every loop, also a modal window's.
    ended_ = true;
    if (main_)
        main_->close();
    QCoreApplication::exit(0);
}

} // namespace tk
