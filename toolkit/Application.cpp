// The program's application object.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Application.h"

#include "toolkit/Display.h"
#include "toolkit/DisplayLoss.h"
#include "toolkit/Error.h"
#include "toolkit/Font.h"
#include "toolkit/PictureFile.h"
#include "toolkit/PlatformPlugin.h"
#include "toolkit/Scale.h"
#include "toolkit/StartGuard.h"
#include "toolkit/WidgetAccess.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QSocketNotifier>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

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

QString pluginFailed(const QByteArray& platform)
{
    return QStringLiteral("Das Qt-Plattform-Plugin \"%1\" ist installiert, lässt sich aber nicht starten.")
        .arg(QString::fromLocal8Bit(platform));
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

// The X desktop as it answered before Qt opened it (prepareDisplay), for the scale, and the connection it
// answered on, held until Qt's own is made: where the game is the server's only client, its close would make
// the server start over (or end) while Qt connects.
std::optional<Desktop> askedDesktop;
std::shared_ptr<xcb_connection_t> askedOn;

// The platform Qt starts: the first of QT_QPA_PLATFORM's list, without its options.
QByteArray platformAsked() { return qgetenv("QT_QPA_PLATFORM").split(';').constFirst().split(':').constFirst(); }

// The X connection Qt holds, once the application object is made; nullptr on other platforms.
xcb_connection_t* qtsX11Connection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// While the application object is made, Qt's own lines are dropped: where it fails, one line of ours says
// why and the program ends with status 1 instead of aborting. Afterwards Qt's lines pass. Either way a line
// of Qt's while its connection to the display has hung up (Qt's and Xlib's lines of a broken connection
// among them) ends the program with the line of a lost display.
bool constructing = false;

// Whether not one more descriptor can be opened now.
bool noDescriptorLeft()
{
    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        return errno == EMFILE || errno == ENFILE;
    ::close(ends[0]);
    ::close(ends[1]);
    return false;
}

// Why Qt could not start its platform, asked of the state, not of Qt's words: the descriptors run out (the
// start found enough free, and Qt and the game hold some of them by now: only none left is Qt's trouble),
// the display gone (a fresh connection is not set up), or the plugin missing where Qt looks for it (its
// configuration included, which it has read by now) or failing.
QString whyQtFailed()
{
    if (noDescriptorLeft())
        return Application::fewDescriptors();
    const QByteArray platform = platformAsked();
    if (!displayAnswers())
        return displayLost(platform);
    return platformPluginInstalled(QString::fromLocal8Bit(platform)) ? pluginFailed(platform) : pluginMissing(platform);
}

void qtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg && displayHungUp())
        endForLostDisplay();
    if (constructing) {
        if (type == QtFatalMsg)
            endWithLine(whyQtFailed());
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

DisplayAnswer::Kind waylandAnswer()
{
    // A compositor handed over as a descriptor is there by construction.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return DisplayAnswer::Kind::Answers;
    return askWayland(qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_RUNTIME_DIR")).kind;
}

// No platform asked for: X first, XWayland included, where the windows stand where they are placed and
// painting costs less; then Wayland. Sets the one chosen.
QString chooseDisplay()
{
    const QByteArray x = qgetenv("DISPLAY");
    const DisplayAnswer answer = x.isEmpty() ? DisplayAnswer{} : askX(x);
    QByteArray use = answer.kind == DisplayAnswer::Kind::Answers ? "xcb" : "";
    if (!use.isEmpty()) {
        askedDesktop = answer.desktop;
        askedOn = answer.connection;
    }
    const DisplayAnswer::Kind wayland = use.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                            ? waylandAnswer()
                                            : DisplayAnswer::Kind::Silent;
    if (wayland == DisplayAnswer::Kind::Answers)
        use = "wayland";
    if (wayland == DisplayAnswer::Kind::Gone)
        return displayLost("wayland");
    if (use.isEmpty() && answer.kind == DisplayAnswer::Kind::Gone)
        return displayLost();
    if (use.isEmpty())
        return answer.kind == DisplayAnswer::Kind::Refused ? xRefused(answer.reason) : sessionUnanswered();
    qputenv("QT_QPA_PLATFORM", use);
    return {};
}

} // namespace

QString Application::prepareDisplay()
{
    const QByteArray platform = platformAsked();
    if (platform.isEmpty()) {
        if (QString none = missingDisplay(); !none.isEmpty())
            return none;
        return chooseDisplay();
    }
    if (platform == "xcb") {
        const DisplayAnswer answer = askX(qgetenv("DISPLAY"));
        if (answer.kind == DisplayAnswer::Kind::Refused)
            return xRefused(answer.reason);
        if (answer.kind == DisplayAnswer::Kind::Silent)
            return sessionUnanswered();
        if (answer.kind == DisplayAnswer::Kind::Gone)
            return displayLost();
        askedDesktop = answer.desktop;
        askedOn = answer.connection;
    } else if (platform.startsWith("wayland")) {
        if (const DisplayAnswer::Kind kind = waylandAnswer(); kind != DisplayAnswer::Kind::Answers)
            return kind == DisplayAnswer::Kind::Gone ? displayLost(platform) : sessionUnanswered();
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

// What waits for the first frame on the screen and is not needed for it: the end of the start (its guard and
// its crash watch) and the windows' icon. The frame is on the screen when a window's first paint returns: they
// follow on the next turn of the loop. Where no window is painted in time, the icon comes all the same.
// What the icon's wait buys: 3 to 6 ms, 9 to 13 % of the first frame on the screen (bench, icon read first vs
// after, in turns).
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame() : QObject(qApp) { qApp->installEventFilter(this); }

    // The icon made of the PNG files in `folder`, after the first frame (at once when it is past) or at the
    // icon's patience from now, whichever comes first; the later folder holds.
    void giveIcon(QString folder)
    {
        iconFolder_ = std::move(folder);
        if (shown_)
            give();
        else
            QTimer::singleShot(kIconPatience, this, [this] { give(); });
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && receiver->isWidgetType() && static_cast<QWidget*>(receiver)->isWindow()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { frameShown(); });
        }
        return false;
    }

private:
    void frameShown()
    {
        shown_ = true;
        StartGuard::firstFrameShown();
        endCrashWatch();
        give();
    }

    void give()
    {
        if (!iconFolder_.isEmpty())
            QApplication::setWindowIcon(readIcon(std::exchange(iconFolder_, QString())));
    }

    QString iconFolder_;
    bool shown_ = false;
};

QPointer<AfterFirstFrame> afterFirstFrame;

} // namespace

void Application::setDesktopIdentity(const QString& desktopId, const QString& iconFolder)
{
    QGuiApplication::setDesktopFileName(desktopId);
    if (afterFirstFrame)
        afterFirstFrame->giveIcon(iconFolder);
    else
        QApplication::setWindowIcon(readIcon(iconFolder));
}

namespace {

// One scale for window and content, chosen before Qt opens the display and handed to Qt's own scaling: Qt
// leaves the desktop's dots per inch aside, draws everything at the chosen factor, and lays out fonts and
// its style's metrics at 96 dots per inch, as it would at that scale of its own. A scale the player sets
// for Qt stays as set.
void chooseOneScale(QSize mainOuter)
{
    if (!askedDesktop || askedDesktop->available.isEmpty() || mainOuter.isEmpty()
        || qgetenv("QT_QPA_PLATFORM") != "xcb")
        return;
    for (const char* own : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"})
        if (qEnvironmentVariableIsSet(own))
            return;
    const double scale = chooseScale(askedDesktop->scale, askedDesktop->available.size(), mainOuter);
    // Set for the rest of the program: Qt reads some of them only once it first needs them.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale, 'g', 17));
    if (!qEnvironmentVariableIsSet("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "96");
}

} // namespace

void Application::open(int& argc, char** argv)
{
    watchDisplay(platformAsked());
    constructing = true;
    qInstallMessageHandler(qtMessages);
    app_ = std::make_unique<QApplication>(argc, argv);
    constructing = false;
    askedOn.reset();
    if (xcb_connection_t* c = qtsX11Connection())
        displayOpened(xcb_get_file_descriptor(c));
    afterFirstFrame = new AfterFirstFrame;
}

Application::Application(int& argc, char** argv, QSize mainOuter)
{
    // On X11 the window's pictures go to the server through the socket, not shared memory: each paint is
    // small, and a shared-memory paint costs a wake-up for the server's reply, more than the copy it saves
    // (bench: 14 to 19 % of the CPU in play).
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    limitPictureAllocations(); // no image of any kind decodes to more than a picture of the game may
    chooseOneScale(mainOuter);
    // A write to a display that has gone away fails instead of killing the program: the connection is then
    // broken, and that is told in the one line of a lost display.
    ::signal(SIGPIPE, SIG_IGN);
    // Read while the platform starts, after the last change of the environment, which the reading reads.
    GamesFace face;
    open(argc, argv);
    face.use();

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
    endCrashWatch();
    watchDisplay({});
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
    qtWidget(main).activateWindow();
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
