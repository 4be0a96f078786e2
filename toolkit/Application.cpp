// The program's application object.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Application.h"

#include "toolkit/Display.h"
#include "toolkit/Error.h"
#include "toolkit/Font.h"
#include "toolkit/PictureFile.h"
#include "toolkit/Scale.h"
#include "toolkit/Window.h"

#include <QDir>
#include <QDirIterator>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <thread>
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

QString pluginFailed()
{
    return QStringLiteral("Das Qt-Plattform-Plugin \"%1\" ist installiert, lässt sich aber nicht starten.")
        .arg(qEnvironmentVariable("QT_QPA_PLATFORM"));
}

QString pluginMissing(const QByteArray& platform)
{
    const QString package = platform.startsWith("wayland") ? QStringLiteral(" (Paket qt6-wayland)")
                            : platform == "xcb"            ? QStringLiteral(" (Paket libqt6gui6)")
                                                           : QString();
    return QStringLiteral("Das Qt-Plattform-Plugin \"%1\" fehlt%2: ohne es öffnet das Spiel kein Fenster.")
        .arg(QString::fromLocal8Bit(platform), package);
}

QString xRefused(const QString& reason)
{
    return QStringLiteral("Der X-Server (DISPLAY=\"%1\") lässt das Spiel nicht zu: \"%2\".")
        .arg(qEnvironmentVariable("DISPLAY"), reason.isEmpty() ? QStringLiteral("ohne Grund") : reason);
}

// How long a display may take to answer before the program gives up on it.
constexpr std::chrono::seconds kDisplayPatience{5};
// How long Qt may take to open a display that answered: many round trips, on a slow remote link too.
constexpr std::chrono::seconds kOpeningPatience{15};

// Ends the program with one line when Qt does not come back from opening the display in time.
class Watchdog {
public:
    Watchdog(std::chrono::seconds patience, QString line)
        : thread_([this, patience, line = std::move(line)] {
              std::unique_lock lock(mutex_);
              if (!woken_.wait_for(lock, patience, [this] { return done_; })) {
                  std::fprintf(stderr, "%s: %s\n", programName, qPrintable(line));
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {}
    ~Watchdog()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        woken_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    bool done_ = false;
    std::thread thread_; // last: it starts when everything it uses is there
};

void startMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        // The display answered and the plugin is there (prepareDisplay): so the plugin itself failed to start,
        // unless the descriptors ran out meanwhile; the state says which, not the wording of Qt's line.
        const QString few = Application::missingDescriptors();
        const QString why = few.isEmpty() ? pluginFailed() : few;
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
    // Opens as many descriptors as the game may hold at once, as pipes (no file is needed for them), and
    // closes them again.
    std::array<std::array<int, 2>, kDescriptorsNeeded / 2> pipes{};
    bool enough = true;
    for (auto& ends : pipes) {
        ends = {-1, -1};
        if (enough && ::pipe2(ends.data(), O_CLOEXEC) != 0)
            enough = false;
    }
    for (const auto& ends : pipes)
        for (const int fd : ends)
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

namespace {

bool waylandAnswers()
{
    // A compositor handed over as a descriptor is there by construction.
    return qEnvironmentVariableIsSet("WAYLAND_SOCKET")
           || askWayland(qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_RUNTIME_DIR"), kDisplayPatience).kind
                  == DisplayAnswer::Kind::Answers;
}

// Empty when the plugin is installed, else why it is missing.
QString usable(const QByteArray& plugin)
{
    return platformPluginInstalled(QString::fromLatin1(plugin)) ? QString() : pluginMissing(plugin);
}

// No platform asked for: X first, XWayland included, where the windows stand where they are placed and
// painting costs less; then Wayland. Sets the one chosen.
QString chooseDisplay()
{
    const QByteArray x = qgetenv("DISPLAY");
    const DisplayAnswer answer = x.isEmpty() ? DisplayAnswer{} : askX(x, kDisplayPatience);
    QByteArray use = answer.kind == DisplayAnswer::Kind::Answers ? "xcb" : "";
    if (use.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && waylandAnswers())
        use = "wayland";
    if (use.isEmpty())
        return answer.kind == DisplayAnswer::Kind::Refused ? xRefused(answer.reason) : noDisplayReached();
    if (QString missing = usable(use); !missing.isEmpty())
        return missing;
    qputenv("QT_QPA_PLATFORM", use);
    return {};
}

} // namespace

QString Application::prepareDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM").split(';').constFirst().split(':').constFirst();
    if (platform.isEmpty()) {
        if (QString none = missingDisplay(); !none.isEmpty())
            return none;
        return chooseDisplay();
    }
    if (QString missing = usable(platform); !missing.isEmpty())
        return missing;
    if (platform == "xcb") {
        const DisplayAnswer answer = askX(qgetenv("DISPLAY"), kDisplayPatience);
        if (answer.kind == DisplayAnswer::Kind::Refused)
            return xRefused(answer.reason);
        if (answer.kind == DisplayAnswer::Kind::Silent)
            return noDisplayReached();
    } else if (platform.startsWith("wayland") && !waylandAnswers()) {
        return noDisplayReached();
    }
    return {};
}

namespace {

// The icon made of the PNG files in a resource folder, one file per size.
QIcon readIcon(const QString& folder)
{
    // Read by the PNG reader alone: QIcon::addFile would load every image plugin to ask it about the file. The
    // folder is read whole and the names compared as they are: a name filter would compile a regular expression.
    QIcon icon;
    for (QDirIterator it(folder, QDir::Files); it.hasNext();) {
        const QString file = it.next();
        if (!file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
            continue;
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        if (const QImage picture = reader.read(); !picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

// How long the icon waits for a first frame that does not come (a window opened on a hidden desktop).
constexpr std::chrono::milliseconds kIconPatience{250};

// Gives the windows their icon once the first window's first frame is on the screen, which does not need it.
// Where no window is painted in time, the icon comes all the same.
// What it buys: 3 to 6 ms, 9 to 13 % of the first frame on the screen (bench, icon read first vs after, in turns).
class IconAfterFirstFrame : public QObject {
public:
    explicit IconAfterFirstFrame(QString folder) : QObject(qApp), folder_(std::move(folder))
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(kIconPatience, this, [this] { give(); });
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // The frame goes to the screen when the paint returns: the icon follows on the next turn of the loop.
        if (event->type() == QEvent::Paint && receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { give(); });
        }
        return false;
    }

private:
    void give()
    {
        if (given_)
            return;
        given_ = true;
        qApp->removeEventFilter(this);
        QApplication::setWindowIcon(readIcon(folder_));
        deleteLater();
    }

    QString folder_;
    bool given_ = false;
};

QPointer<IconAfterFirstFrame> pendingIcon;

} // namespace

void Application::setDesktopIdentity(const QString& desktopId, const QString& iconFolder)
{
    QGuiApplication::setDesktopFileName(desktopId);
    delete pendingIcon.data(); // the later folder holds
    pendingIcon = new IconAfterFirstFrame(iconFolder);
}

void Application::openScaled(int& argc, char** argv, QSize mainOuter)
{
    // A scale the player set stays as Qt makes it of it, whole numbers only; else the main window's size
    // decides it, with the desktop's scale as Qt reads it unrounded.
    const bool chooses = !mainOuter.isEmpty() && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(chooses ? Qt::HighDpiScaleFactorRoundingPolicy::PassThrough
                                                                 : Qt::HighDpiScaleFactorRoundingPolicy::Round);
    open(argc, argv);
    if (!chooses)
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double desktop = screen->devicePixelRatio();
    const double scale =
        chooseScale(desktop, (QSizeF(screen->availableGeometry().size()) * desktop).toSize(), mainOuter);
    if (scale == desktop)
        return;
    // Qt fixes the scale when the application object is made: made again, multiplied to the chosen one.
    app_.reset();
    const bool whole = scale == std::round(scale);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(whole ? Qt::HighDpiScaleFactorRoundingPolicy::Round
                                                               : Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale / desktop, 'g', 17));
    open(argc, argv);
    qunsetenv("QT_SCALE_FACTOR");
}

void Application::open(int& argc, char** argv)
{
    // While the application object is made, the platform's lines are held back, and a display that takes
    // too long ends the program with our one line.
    QList<HeldLine> held;
    heldLines = &held;
    const QtMessageHandler previous = qInstallMessageHandler(startMessages);
    {
        const Watchdog watchdog(kOpeningPatience, noDisplayReached());
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    qInstallMessageHandler(previous);
    heldLines = nullptr;
    for (const HeldLine& line : held) { // the display was reached: the platform's lines as they were
        const QMessageLogContext context(nullptr, 0, nullptr, line.category.constData());
        qt_message_output(line.type, context, line.text);
    }
}

Application::Application(int& argc, char** argv, QSize mainOuter)
{
    // On X11 the window's pictures go to the server through the socket, not shared memory: each paint is
    // small, and a shared-memory paint costs a wake-up for the server's reply, more than the copy it saves.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    useOnlyTheGamesFace();
    limitPictureAllocations(); // no image of any kind decodes to more than a picture of the game may
    const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    programName = slash ? slash + 1 : argc > 0 ? argv[0] : "";
    openScaled(argc, argv, mainOuter);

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
