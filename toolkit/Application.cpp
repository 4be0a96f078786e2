// The program's application object.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Application.h"

#include "toolkit/Error.h"
#include "toolkit/Font.h"
#include "toolkit/PictureFile.h"
#include "toolkit/Window.h"

#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QSocketNotifier>
#include <QStringList>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

// While the application object is made, the platform's lines are held back: if it reaches no display,
// one line of ours says so and the program ends with status 1 instead of aborting.
const char* programName = "";
struct HeldLine {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldLine>* heldLines = nullptr;

QString noDisplayReached()
{
    const QByteArray x = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    return QStringLiteral("Kein Bildschirm erreichbar: die grafische Sitzung (DISPLAY=\"%1\", WAYLAND_DISPLAY=\"%2\") "
                          "antwortet nicht.")
        .arg(QString::fromLocal8Bit(x), QString::fromLocal8Bit(wayland));
}

void startMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        const QString why = text.contains(QLatin1String("platform plugin"))       ? noDisplayReached()
                            : text.contains(QLatin1String("Too many open files")) ? Application::fewDescriptors()
                                                                                  : text;
        std::fprintf(stderr, "%s: %s\n", programName, qPrintable(why));
        std::fflush(stderr);
        std::_Exit(1);
    }
    const bool platform = context.category && std::strncmp(context.category, "qt.qpa", 6) == 0;
    if (platform && heldLines) {
        heldLines->append({type, context.category, text});
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

QString Application::fewDescriptors()
{
    return QStringLiteral("Zu wenige Dateideskriptoren frei: das Spiel braucht mindestens %1 freie (ulimit -n).")
        .arg(kDescriptorsNeeded);
}

QString Application::missingDescriptors()
{
    // Opens as many descriptors as the game may hold at once and closes them again.
    std::array<int, kDescriptorsNeeded> open{};
    open.fill(-1);
    bool enough = true;
    for (int& fd : open) {
        fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            enough = false;
            break;
        }
    }
    for (const int fd : open)
        if (fd >= 0)
            ::close(fd);
    return enough ? QString() : fewDescriptors();
}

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
    limitPictureAllocations(); // no image of any kind decodes to more than a picture of the game may
    const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    programName = slash ? slash + 1 : argc > 0 ? argv[0] : "";
    QList<HeldLine> held;
    heldLines = &held;
    const QtMessageHandler previous = qInstallMessageHandler(startMessages);
    app_ = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    heldLines = nullptr;
    for (const HeldLine& line : held) { // the display was reached: the platform's lines as they were
        const QMessageLogContext context(nullptr, 0, nullptr, line.category.constData());
        qt_message_output(line.type, context, line.text);
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSocket.data()) != 0)
        throw Error(errno == EMFILE || errno == ENFILE
                        ? fewDescriptors()
                        : QStringLiteral("Das Spiel kann seine Signale nicht empfangen."));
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
