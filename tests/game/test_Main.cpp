// The game's start: where no window can open, one German line on stderr and exit status 1, never an abort
// and never a hang; a display that answers slowly is waited for; Qt's own lines never reach the player.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WorkDir.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <list>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// A socket that takes connections (the kernel completes them) and never says a word: a hung server.
class SilentListener {
public:
    // On a Unix socket at path.
    explicit SilentListener(const QByteArray& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)), path_(path)
    {
        // Zeroing the whole address first also supplies the terminating NUL, since the copy below
        // takes only the bytes of path.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::copy(path.begin(), path.end(), address.sun_path);
        ::unlink(path.constData());
        // No accept() ever follows: a client's connect succeeds from the backlog, and its first
        // read then waits for bytes that never come. If bind fails, listen is not tried and
        // listening_ stays false.
        listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 8) == 0;
    }
    // On the first free TCP port of 127.0.0.1 from `from` on.
    explicit SilentListener(int from) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        for (port_ = from; port_ < from + 500 && !listening_; ++port_) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(port_));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            listening_ =
                ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 8) == 0;
        }
        // The loop's ++port_ also runs after the successful round, so one step back gives the
        // bound port. From 6100 with 6100 and 6101 taken, 6102 binds, port_ leaves the loop as
        // 6103 and ends as 6102.
        --port_;
    }
    ~SilentListener()
    {
        ::close(fd_);
        // path_ is empty for a TCP listener, which has no socket file to remove.
        if (!path_.isEmpty())
            ::unlink(path_.constData());
    }
    // A copy would close the same descriptor and unlink the same path a second time.
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    bool listening() const { return listening_; }
    int port() const { return port_; }

private:
    int fd_;
    QByteArray path_;
    int port_ = 0;
    bool listening_ = false;
};

// The defaults are what a game that never finished reports, so they must differ from the expected
// status 1 and NormalExit.
struct Start {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString errors;
};

// Starts the game (or a copy of it) with the environment changed as given ("NAME=value", or "NAME" to remove it).
std::unique_ptr<QProcess> launchGame(const QStringList& changes, const QStringList& prefix = {},
                                     const QString& binary = QStringLiteral(SPIEL_GAME_BINARY))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& change : changes) {
        const qsizetype eq = change.indexOf(QLatin1Char('='));
        if (eq < 0)
            environment.remove(change);
        else
            environment.insert(change.left(eq), change.mid(eq + 1));
    }
    auto game = std::make_unique<QProcess>();
    game->setProcessEnvironment(environment);
    QStringList command = prefix;
    command << binary;
    game->start(command.takeFirst(), command);
    return game;
}

// Waits for the game to end (90 s at most, more than the game waits for a display: a hang fails the test with
// exit code -1).
Start finishGame(QProcess& game)
{
    Start start;
    if (!game.waitForFinished(90000)) {
        game.kill();
        game.waitForFinished();
        return start;
    }
    start.exitCode = game.exitCode();
    start.status = game.exitStatus();
    start.errors = QString::fromLocal8Bit(game.readAllStandardError());
    return start;
}

Start startGame(const QStringList& changes, const QStringList& prefix = {})
{
    // The temporary unique_ptr lives until the end of the full expression, so the process object
    // outlasts finishGame.
    return finishGame(*launchGame(changes, prefix));
}

// The line that says the game waits, a few seconds into a display's silence.
QString waiting(const QString& x, const QString& wayland)
{
    return QStringLiteral("Spiel: Die grafische Sitzung (DISPLAY=\"%1\", WAYLAND_DISPLAY=\"%2\") antwortet noch "
                          "nicht: das Spiel wartet bis zu 60 Sekunden auf sie.\n")
        .arg(x, wayland);
}

QString unanswered(const QString& x, const QString& wayland)
{
    // The two-argument arg() fills both places in one pass, so a '%' inside x is not taken for a
    // placeholder. An empty or null string leaves just the quotes, as for a variable that is not
    // set.
    return QStringLiteral(
               "Spiel: Kein Bildschirm erreichbar: die grafische Sitzung (DISPLAY=\"%1\", WAYLAND_DISPLAY=\"%2\") "
               "antwortet nicht.\n")
        .arg(x, wayland);
}

// A free display number whose Unix socket this test may create.
int freeDisplayNumber()
{
    // The process id spreads simultaneous test runs over 1900 to 2399: id 12345 starts at 1900 +
    // 345 = 2245.
    int n = 1900 + static_cast<int>(::getpid() % 500);
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
        ++n;
    return n;
}

TEST(Start, EveryFailureGetsOneGermanLineWithItsReasonAndStatusOne)
{
    QDir().mkpath(QStringLiteral("/tmp/.X11-unix"));
    const int hungNumber = freeDisplayNumber();
    const SilentListener hungX(QStringLiteral("/tmp/.X11-unix/X%1").arg(hungNumber).toLocal8Bit());
    const SilentListener hungTcpX(6100);
    QTemporaryDir runtime;
    const SilentListener hungWayland(QDir(runtime.path()).filePath(QStringLiteral("wayland-hung")).toLocal8Bit());
    ASSERT_TRUE(hungX.listening() && hungTcpX.listening() && hungWayland.listening());
    const QString hung = QStringLiteral(":%1").arg(hungNumber);
    const QString hungTcp = QStringLiteral("127.0.0.1:%1").arg(hungTcpX.port() - 6000);
    const QString runtimeDir = QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path();

    struct Case {
        const char* what;
        QStringList environment;
        QString line;
    };
    const auto unset = [](QStringList more) {
        return QStringList{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"),
                           QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("WAYLAND_SOCKET")}
               + more;
    };
    const Case cases[] = {
        {"an X display that takes the connection and never answers",
         unset({QStringLiteral("DISPLAY=") + hung, runtimeDir}), waiting(hung, {}) + unanswered(hung, {})},
        {"the same over TCP", unset({QStringLiteral("DISPLAY=") + hungTcp, runtimeDir}),
         waiting(hungTcp, {}) + unanswered(hungTcp, {})},
        {"the same with xcb asked for",
         unset({QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + hung, runtimeDir}),
         waiting(hung, {}) + unanswered(hung, {})},
        {"a compositor that never answers", unset({QStringLiteral("WAYLAND_DISPLAY=wayland-hung"), runtimeDir}),
         waiting({}, QStringLiteral("wayland-hung")) + unanswered({}, QStringLiteral("wayland-hung"))},
        {"a dead WAYLAND_DISPLAY", unset({QStringLiteral("WAYLAND_DISPLAY=wayland-dead"), runtimeDir}),
         unanswered({}, QStringLiteral("wayland-dead"))},
        {"a dead WAYLAND_DISPLAY with wayland asked for",
         unset({QStringLiteral("QT_QPA_PLATFORM=wayland"), QStringLiteral("WAYLAND_DISPLAY=wayland-dead"), runtimeDir}),
         unanswered({}, QStringLiteral("wayland-dead"))},
        {"a hung X and a dead Wayland display",
         unset({QStringLiteral("DISPLAY=") + hung, QStringLiteral("WAYLAND_DISPLAY=wayland-dead"), runtimeDir}),
         waiting(hung, QStringLiteral("wayland-dead")) + unanswered(hung, QStringLiteral("wayland-dead"))},
        {"a platform plugin that is not installed",
         {QStringLiteral("QT_QPA_PLATFORM=nosuchplatform")},
         QStringLiteral(
             "Spiel: Das Qt-Plattform-Plugin \"nosuchplatform\" fehlt: ohne es öffnet das Spiel kein Fenster.\n")},
    };
    std::list<std::unique_ptr<QProcess>> games; // all at once: each hung display costs the game's patience, 60 s
    for (const Case& c : cases)
        games.push_back(launchGame(c.environment));
    auto game = games.begin();
    for (const Case& c : cases) {
        const Start start = finishGame(**game++);
        EXPECT_EQ(start.status, QProcess::NormalExit) << c.what;
        EXPECT_EQ(start.exitCode, 1) << c.what;
        EXPECT_EQ(start.errors, c.line) << c.what;
    }
}

TEST(Start, AnXServerThatRefusesTheGameIsNamedWithItsReason)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "no Xvfb";
    // The server wants a cookie that the game does not have: it answers the set-up with its refusal.
    QTemporaryDir dir;
    const QString authority = dir.filePath(QStringLiteral("server.auth"));
    QFile file(authority);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the bytes include a NUL, at which the constructor would
    // otherwise stop.
    const QByteArray host = QByteArray("\x01\x00", 2), cookieName = "MIT-MAGIC-COOKIE-1";
    // Each field of an authority record is a two-byte length, high byte first, and then the bytes.
    // The 18 characters of cookieName become 0x00 0x12 and the text.
    const auto field = [](const QByteArray& bytes) {
        return QByteArray(1, static_cast<char>(bytes.size() >> 8)) + static_cast<char>(bytes.size() & 0xff) + bytes;
    };
    file.write(host + field("elsewhere") + field("0") + field(cookieName) + field(QByteArray(16, '\x2a')));
    // Closing flushes the record to disk before the server reads it.
    file.close();
    QProcess server;
    server.setProcessChannelMode(QProcess::SeparateChannels);
    // With -displayfd 1 the server picks a free display itself and writes its number to stdout, so
    // no number has to be guessed here.
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-auth"), authority,
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QByteArray number;
    // The number may arrive in pieces, "1" and then "2\n"; only the newline shows that it is
    // complete. The loop also ends when 10 s pass without output or the server exits.
    while (!number.contains('\n') && server.waitForReadyRead(10000))
        number += server.readAllStandardOutput();
    ASSERT_FALSE(number.trimmed().isEmpty()) << "Xvfb did not start";
    const QString display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    // XAUTHORITY names a file that is never created, which also keeps the game from finding a
    // cookie in the user's own authority file.
    const Start start = startGame({QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("WAYLAND_DISPLAY"),
                                   QStringLiteral("DISPLAY=") + display,
                                   QStringLiteral("XAUTHORITY=") + dir.filePath(QStringLiteral("none"))});
    server.terminate();
    server.waitForFinished();
    EXPECT_EQ(start.exitCode, 1);
    // The quoted English reason is the X server's own text, passed on inside the German line, so
    // this comparison depends on the server's wording.
    EXPECT_EQ(start.errors, QStringLiteral("Spiel: Der X-Server (DISPLAY=\"%1\") lässt das Spiel nicht zu: "
                                           "\"Authorization required, but no authorization protocol specified\".\n")
                                .arg(display));
}

TEST(Start, ADisplayWithoutAServerGetsOneLineAndStatusOne)
{
    // No server listens on display 1999: neither its socket nor a TCP port is there.
    const Start start = startGame({QStringLiteral("DISPLAY=:1999"), QStringLiteral("QT_QPA_PLATFORM"),
                                   QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("XDG_RUNTIME_DIR=/tmp")});
    EXPECT_EQ(start.status, QProcess::NormalExit);
    EXPECT_EQ(start.exitCode, 1);
    EXPECT_EQ(start.errors,
              QStringLiteral("Spiel: Kein Bildschirm erreichbar: die grafische Sitzung (DISPLAY=\":1999\", "
                             "WAYLAND_DISPLAY=\"\") antwortet nicht.\n"));
}

TEST(Start, NoDisplayAtAllGetsOneLineAndStatusOne)
{
    const Start start =
        startGame({QStringLiteral("DISPLAY"), QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("WAYLAND_DISPLAY")});
    EXPECT_EQ(start.exitCode, 1);
    // Only the beginning is fixed here; the count below still holds the message to a single line.
    EXPECT_TRUE(start.errors.startsWith(QStringLiteral("Spiel: Kein Bildschirm gefunden")))
        << start.errors.toStdString();
    EXPECT_EQ(start.errors.count(QLatin1Char('\n')), 1);
}

// The limit (ulimit -n) that leaves a program started as the game is `free` descriptors: the limit bounds the
// descriptors' numbers, so the free ones are the numbers below it that the program does not hold at its start
// (as a shell started so lists its own; a test runner may hand down more than the three standard ones).
int limitLeaving(int free)
{
    QProcess shell;
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("ls /proc/$$/fd")});
    if (!shell.waitForFinished(10000))
        return -1;
    std::vector<int> held;
    for (const QByteArray& number : shell.readAllStandardOutput().trimmed().split('\n'))
        held.push_back(number.toInt());
    int limit = 0;
    while (limit - std::count_if(held.begin(), held.end(), [&](int fd) { return fd < limit; }) < free)
        ++limit;
    return limit;
}

Start startWithFree(int free, const QString& platform)
{
    const int limit = limitLeaving(free);
    EXPECT_GE(limit, 3) << "the descriptors held cannot be listed";
    return startGame({QStringLiteral("QT_QPA_PLATFORM=") + platform},
                     {QStringLiteral("prlimit"), QStringLiteral("--nofile=%1").arg(limit)});
}

TEST(Start, TooFewDescriptorsGetOneLineAndStatusOne)
{
    for (const int free : {1, 8}) {
        const Start start = startWithFree(free, QStringLiteral("offscreen"));
        EXPECT_EQ(start.status, QProcess::NormalExit) << free << " free";
        EXPECT_EQ(start.exitCode, 1) << free << " free";
        EXPECT_EQ(start.errors, QStringLiteral("Spiel: Zu wenige Dateideskriptoren frei: das Spiel braucht "
                                               "mindestens 16 freie (ulimit -n).\n"))
            << free << " free";
    }
}

// The count of free descriptors is exact: one fewer than the game needs is refused, exactly as many pass on to the
// next check (here a plugin that is not there).
TEST(Start, TheDescriptorsAreCountedToTheLastOne)
{
    constexpr int kNeeded = 16; // as the line says
    for (const int free : {kNeeded - 1, kNeeded}) {
        const Start start = startWithFree(free, QStringLiteral("nosuchplatform"));
        EXPECT_EQ(start.exitCode, 1) << free << " free";
        EXPECT_EQ(start.errors, free < kNeeded ? QStringLiteral("Spiel: Zu wenige Dateideskriptoren frei: das Spiel "
                                                                "braucht mindestens 16 freie (ulimit -n).\n")
                                               : QStringLiteral("Spiel: Das Qt-Plattform-Plugin \"nosuchplatform\" "
                                                                "fehlt: ohne es öffnet das Spiel kein Fenster.\n"))
            << free << " free";
    }
}

} // namespace

namespace {

TEST(Start, WithoutDevNullTheDescriptorsAreStillCountedRightly)
{
    // A mount namespace of its own with an empty /dev (root only): nothing of the start may need /dev/null.
    const QStringList withoutDev{QStringLiteral("unshare"),
                                 QStringLiteral("--mount"),
                                 QStringLiteral("sh"),
                                 QStringLiteral("-c"),
                                 QStringLiteral("mount -t tmpfs none /dev && exec \"$@\""),
                                 QStringLiteral("sh")};
    // A trial run with "true" in place of the game. Because of the && in the script, a failed
    // mount gives a nonzero status too, and the test is skipped. mid(1) returns a new list, so
    // withoutDev stays unchanged for the starts below.
    if (QProcess::execute(withoutDev.first(), withoutDev.mid(1) << QStringLiteral("true")) != 0)
        GTEST_SKIP() << "no mount namespace here";
    // prlimit comes after the shell's part, so unshare, sh and mount still run with the normal
    // limit and only the game gets 12.
    const Start few = startGame({QStringLiteral("QT_QPA_PLATFORM=offscreen")},
                                withoutDev + QStringList{QStringLiteral("prlimit"), QStringLiteral("--nofile=12")});
    EXPECT_EQ(few.errors, QStringLiteral("Spiel: Zu wenige Dateideskriptoren frei: das Spiel braucht "
                                         "mindestens 16 freie (ulimit -n).\n"));
    // Enough descriptors: the start goes on past them, to the next check (here a plugin that is not there).
    const Start enough = startGame({QStringLiteral("QT_QPA_PLATFORM=nosuchplatform")}, withoutDev);
    EXPECT_EQ(enough.exitCode, 1);
    EXPECT_EQ(enough.errors, QStringLiteral("Spiel: Das Qt-Plattform-Plugin \"nosuchplatform\" fehlt: ohne es öffnet "
                                            "das Spiel kein Fenster.\n"));
}

} // namespace

namespace {

// Qt reads its configuration from a qt.conf beside the program: where that names an empty folder for its
// plugins, the platform's plugin is missing, and the game says so (not that it is installed and fails).
TEST(Start, APluginMissingWhereQtsOwnConfigurationLooksIsToldMissing)
{
    const WorkDir dir(false);
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("bin/leer")));
    const QString copy = dir.file(QStringLiteral("bin/Spiel"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SPIEL_GAME_BINARY), copy));
    writeFile(QStringLiteral("bin/qt.conf"), "[Paths]\nPlugins = leer\n");
    const Start start =
        finishGame(*launchGame({QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("QT_PLUGIN_PATH"),
                                QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH")},
                               {}, copy));
    EXPECT_EQ(start.status, QProcess::NormalExit);
    EXPECT_EQ(start.exitCode, 1);
    EXPECT_EQ(start.errors.toStdString(),
              "Spiel: Das Qt-Plattform-Plugin \"offscreen\" fehlt: ohne es öffnet das Spiel kein Fenster.\n");
}

} // namespace

namespace {

// An Xvfb of its own, 1280 x 720, with the options given; skipped (empty display) where there is none. By
// default it never starts over, so that the checks' own connections, which come and go while the game starts,
// cannot make it drop the game's.
class OwnX {
public:
    explicit OwnX(const QStringList& options = {QStringLiteral("-noreset")})
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return;
        server_.start(xvfb, QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("1280x720x24")}
                                + options);
        QByteArray number;
        while (!number.contains('\n') && server_.waitForReadyRead(10000))
            number += server_.readAllStandardOutput();
        number_ = QString::fromLatin1(number.trimmed());
    }
    ~OwnX()
    {
        server_.terminate();
        server_.waitForFinished();
    }
    OwnX(const OwnX&) = delete;
    OwnX& operator=(const OwnX&) = delete;
    bool there() const { return !number_.isEmpty(); }
    bool running() const { return server_.state() == QProcess::Running; }
    QString display() const { return QStringLiteral(":") + number_; }
    QString socket() const { return QStringLiteral("/tmp/.X11-unix/X") + number_; }

    // Whether a mapped top-level window named "Spiel" is on the server.
    bool gameWindowShown() const
    {
        xcb_connection_t* c = xcb_connect(display().toLocal8Bit().constData(), nullptr);
        bool shown = false;
        if (xcb_connection_has_error(c) == 0) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
            const xcb_window_t* children = tree ? xcb_query_tree_children(tree) : nullptr;
            for (int i = 0; tree && i < xcb_query_tree_children_length(tree) && !shown; ++i) {
                xcb_get_property_reply_t* name = xcb_get_property_reply(
                    c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 16),
                    nullptr);
                xcb_get_window_attributes_reply_t* attributes =
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
                shown = name && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE
                        && QByteArray(static_cast<const char*>(xcb_get_property_value(name)),
                                      xcb_get_property_value_length(name))
                               == "Spiel";
                std::free(name);
                std::free(attributes);
            }
            std::free(tree);
        }
        xcb_disconnect(c);
        return shown;
    }

private:
    QProcess server_;
    QString number_;
};

// A display of its own between the game and an X server (spiel_display_proxy); ends with the test.
class Proxy {
public:
    Proxy(const OwnX& x, const char* mode, int ms) : number_(freeDisplayNumber())
    {
        proxy_.start(QStringLiteral(SPIEL_DISPLAY_PROXY),
                     {QString::number(number_), x.socket(), QString::fromLatin1(mode), QString::number(ms)});
        QByteArray ready;
        while (!ready.contains('\n') && proxy_.waitForReadyRead(10000))
            ready += proxy_.readAllStandardOutput();
    }
    ~Proxy()
    {
        proxy_.terminate(); // it removes its socket, and so does the test where it could not
        proxy_.waitForFinished();
        QFile::remove(QStringLiteral("/tmp/.X11-unix/X%1").arg(number_));
    }
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;
    QString display() const { return QStringLiteral(":%1").arg(number_); }

private:
    int number_;
    QProcess proxy_;
};

// The game on the X display alone. Under the sanitizers the strict string check is off, as in the real-window
// checks: libxkbcommon-x11, which Qt's X11 platform uses, reads a name without a final zero byte.
QStringList onX(const QString& display)
{
    return {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("WAYLAND_SOCKET"),
            QStringLiteral("DISPLAY=") + display,
            QStringLiteral("ASAN_OPTIONS=%1:strict_string_checks=0").arg(qEnvironmentVariable("ASAN_OPTIONS"))};
}

// Runs events of nothing but waits until the condition holds or `seconds` have passed; its last value.
bool waitUntil(const std::function<bool()>& condition, int seconds)
{
    for (int i = 0; i < seconds * 20 && !condition(); ++i)
        ::usleep(50000);
    return condition();
}

// A display whose every answer comes 8 s late, as a loaded machine's or a slow link's: the game says once that
// it waits, and its window opens.
TEST(Start, ADisplayThatAnswersLateIsWaitedForAndTheWindowOpens)
{
    const OwnX x;
    if (!x.there())
        GTEST_SKIP() << "no Xvfb";
    const WorkDir dir; // the game's pictures: a missing one would open a box before the window
    const Proxy late(x, "delay", 8000);
    const std::unique_ptr<QProcess> game = launchGame(onX(late.display()));
    EXPECT_TRUE(waitUntil([&] { return x.gameWindowShown() || game->state() == QProcess::NotRunning; }, 50));
    EXPECT_TRUE(x.gameWindowShown());
    game->terminate(); // as the desktop ends it
    const Start start = finishGame(*game);
    EXPECT_EQ(start.exitCode, 0);
    EXPECT_EQ(start.errors.toStdString(), waiting(late.display(), {}).toStdString());
}

// A display that answers the game's first question at once and holds back every later connection, Qt's own
// among them, for 90 s (a loaded server, a remote link): within seconds one line says that the game waits, and
// after its minute the game ends with one line and status 1, instead of waiting silently for Qt.
TEST(Start, ADisplaySlowForQtsOwnConnectionIsToldWithinSecondsAndEndsAfterAMinute)
{
    const OwnX x;
    if (!x.there())
        GTEST_SKIP() << "no Xvfb";
    const WorkDir dir;
    const Proxy slow(x, "later", 90000);
    QElapsedTimer clock;
    clock.start();
    const std::unique_ptr<QProcess> game = launchGame(onX(slow.display()));
    game->setReadChannel(QProcess::StandardError);
    QByteArray said;
    while (!said.contains('\n') && clock.elapsed() < 8000 && game->waitForReadyRead(8000 - int(clock.elapsed())))
        said += game->readAllStandardError();
    EXPECT_EQ(QString::fromLocal8Bit(said).toStdString(), waiting(slow.display(), {}).toStdString())
        << "no line within 8 s";
    const bool ended = game->waitForFinished(std::max(0, 75000 - int(clock.elapsed())));
    if (!ended) {
        game->kill();
        game->waitForFinished();
    }
    EXPECT_TRUE(ended) << "the game did not end within 75 s";
    EXPECT_EQ(game->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game->exitCode(), 1);
    said += game->readAllStandardError();
    EXPECT_EQ(QString::fromLocal8Bit(said).toStdString(),
              (waiting(slow.display(), {}) + unanswered(slow.display(), {})).toStdString());
}

// A display that goes away during the start, at once (while the game asks it before Qt), early (while Qt
// connects, or while Xlib does, about 20 to 30 ms in) or late (while the window is made and shown): one German
// line, status 1, no crash.
TEST(Start, ADisplayThatGoesAwayDuringTheStartGetsOneGermanLineAndStatusOne)
{
    const OwnX x;
    if (!x.there())
        GTEST_SKIP() << "no Xvfb";
    const WorkDir dir;
    for (const int ms : {0, 20, 25, 30, 40, 300}) {
        const Proxy dying(x, "die", ms);
        const Start start = startGame(onX(dying.display()));
        EXPECT_EQ(start.status, QProcess::NormalExit) << ms;
        EXPECT_EQ(start.exitCode, 1) << ms;
        EXPECT_EQ(start.errors.toStdString(), QStringLiteral("Spiel: Die grafische Sitzung (DISPLAY=\"%1\") ist nicht "
                                                             "mehr erreichbar: das Spiel endet.\n")
                                                  .arg(dying.display())
                                                  .toStdString())
            << ms;
    }
}

// Whether the start's guard still watches the game: its thread lives from the start to the first frame.
bool guardRuns(const QProcess& game)
{
    for (QDirIterator task(QStringLiteral("/proc/%1/task").arg(game.processId()), QDir::Dirs | QDir::NoDotAndDotDot);
         task.hasNext();)
        if (readFile(task.next() + QStringLiteral("/comm")) == "startguard\n")
            return true;
    return false;
}

// Whether the game holds a connected Unix socket (its first connection to the display on, within the guard's
// time): its sockets as /proc lists its descriptors, their state as the kernel's table of Unix sockets tells it.
bool holdsAConnection(const QProcess& game)
{
    QStringList inodes;
    for (QDirIterator fd(QStringLiteral("/proc/%1/fd").arg(game.processId()), QDir::System); fd.hasNext();)
        if (const QString target = QFileInfo(fd.next()).symLinkTarget(); target.contains(QLatin1String("socket:[")))
            inodes << target.section(QLatin1Char('['), 1).chopped(1);
    // "Num RefCount Protocol Flags Type St Inode Path": state 03 is connected.
    const QList<QByteArray> table = readFile(QStringLiteral("/proc/net/unix")).split('\n');
    return std::any_of(table.begin(), table.end(), [&](const QByteArray& line) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        return fields.size() >= 7 && fields[5] == "03" && inodes.contains(QString::fromLatin1(fields[6]));
    });
}

// A headless weston of its own, in a runtime folder of its own; skipped (not there()) where weston or Qt's
// Wayland plugin is missing. stop() ends it as a logout does (SIGTERM).
class OwnWeston {
public:
    OwnWeston()
    {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
        if (weston.isEmpty() || !runtime_.isValid()
            || QDir(plugin).entryList({QStringLiteral("libqwayland*")}).isEmpty())
            return;
        QFile::setPermissions(runtime_.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        server_.setProcessEnvironment(environment);
        server_.start(weston, {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=spiel"),
                               QStringLiteral("--width=1280"), QStringLiteral("--height=720")});
        const QString socket = runtime_.filePath(QStringLiteral("spiel"));
        for (int i = 0; i < 200 && !QFileInfo::exists(socket) && server_.state() != QProcess::NotRunning; ++i)
            ::usleep(50000);
        there_ = QFileInfo::exists(socket);
    }
    ~OwnWeston() { stop(); }
    OwnWeston(const OwnWeston&) = delete;
    OwnWeston& operator=(const OwnWeston&) = delete;
    bool there() const { return there_; }
    void stop()
    {
        server_.terminate();
        server_.waitForFinished();
    }
    // The game's environment on this compositor alone.
    QStringList session() const
    {
        return {QStringLiteral("DISPLAY"),
                QStringLiteral("QT_QPA_PLATFORM"),
                QStringLiteral("WAYLAND_SOCKET"),
                QStringLiteral("WAYLAND_DISPLAY=spiel"),
                QStringLiteral("XDG_RUNTIME_DIR=") + runtime_.path(),
                QStringLiteral("ASAN_OPTIONS=%1:strict_string_checks=0").arg(qEnvironmentVariable("ASAN_OPTIONS"))};
    }

private:
    QTemporaryDir runtime_;
    QProcess server_;
    bool there_ = false;
};

// A Wayland compositor that goes away (a logout) while the game starts or plays, measured from the game's first
// connection to it: one German line naming it and status 1, never libwayland's or Qt's English words.
TEST(Start, ACompositorThatGoesAwayGetsOneGermanLineAndStatusOne)
{
    const WorkDir dir;
    for (const int ms : {0, 20, 50, 300, 2000}) {
        OwnWeston weston;
        if (!weston.there())
            GTEST_SKIP() << "no weston or no Wayland plugin of Qt's";
        const std::unique_ptr<QProcess> game = launchGame(weston.session());
        ASSERT_TRUE(game->waitForStarted());
        for (int i = 0; i < 10000 && !holdsAConnection(*game) && !game->waitForFinished(0); ++i)
            ::usleep(1000);
        ::usleep(static_cast<useconds_t>(ms) * 1000);
        weston.stop();
        const Start start = finishGame(*game);
        EXPECT_EQ(start.status, QProcess::NormalExit) << ms;
        EXPECT_EQ(start.exitCode, 1) << ms;
        EXPECT_EQ(start.errors.toStdString(),
                  "Spiel: Die grafische Sitzung (WAYLAND_DISPLAY=\"spiel\") ist nicht mehr erreichbar: das Spiel "
                  "endet.\n")
            << ms;
    }
}

// The start's guard watches until the first frame is on the screen, and no longer: once the window is shown its
// thread is gone (else the game would end a minute after its start, its window open). The display answers a
// second late, so that the guard is seen at work first.
TEST(Start, TheGuardEndsWithTheFirstFrame)
{
    const OwnX x;
    if (!x.there())
        GTEST_SKIP() << "no Xvfb";
    const WorkDir dir;
    const Proxy late(x, "delay", 1000);
    const std::unique_ptr<QProcess> game = launchGame(onX(late.display()));
    ASSERT_TRUE(game->waitForStarted());
    const auto guarded = [&] { return guardRuns(*game); };
    EXPECT_TRUE(waitUntil(guarded, 1)) << "no guard while the game starts";
    EXPECT_TRUE(waitUntil([&] { return x.gameWindowShown() || game->state() == QProcess::NotRunning; }, 20));
    EXPECT_TRUE(waitUntil([&] { return !guarded(); }, 5));
    EXPECT_EQ(game->state(), QProcess::Running);
    game->terminate();
    const Start start = finishGame(*game);
    EXPECT_EQ(start.exitCode, 0);
    EXPECT_EQ(start.errors.toStdString(), "");
}

// Where the game is the display's only client (a session started for the game alone), the server never finds
// itself without one while the game starts: such a server ends there when started so (-terminate), others start
// over, and Qt would find no display. The start is watched without a connection of the test's, which would keep
// the server up: it is over once the guard is gone and the game holds its connection.
TEST(Start, TheGameAloneOnItsDisplayKeepsItThroughTheStart)
{
    const OwnX x({QStringLiteral("-terminate")});
    if (!x.there())
        GTEST_SKIP() << "no Xvfb";
    const WorkDir dir;
    const std::unique_ptr<QProcess> game = launchGame(onX(x.display()));
    ASSERT_TRUE(game->waitForStarted());
    EXPECT_TRUE(
        waitUntil([&] { return game->waitForFinished(0) || (!guardRuns(*game) && holdsAConnection(*game)); }, 30));
    EXPECT_EQ(game->state(), QProcess::Running);
    EXPECT_TRUE(x.running()) << "the server ended";
    EXPECT_TRUE(x.gameWindowShown());
    game->terminate();
    const Start start = finishGame(*game);
    EXPECT_EQ(start.exitCode, 0);
    EXPECT_EQ(start.errors.toStdString(), "");
}

// Without XDG_RUNTIME_DIR (su, some remote sessions) Qt warns in English when it starts: nothing reaches the
// player. Qt's fallback folder goes into a temporary folder of the test's.
TEST(Start, WithoutARuntimeFolderNothingIsSaid)
{
    const OwnX x;
    if (!x.there())
        GTEST_SKIP() << "no Xvfb";
    const WorkDir dir;
    const QTemporaryDir temporary;
    const std::unique_ptr<QProcess> game = launchGame(onX(x.display()) << QStringLiteral("XDG_RUNTIME_DIR")
                                                                       << QStringLiteral("TMPDIR=") + temporary.path());
    EXPECT_TRUE(waitUntil([&] { return x.gameWindowShown() || game->state() == QProcess::NotRunning; }, 20));
    game->terminate();
    const Start start = finishGame(*game);
    EXPECT_EQ(start.exitCode, 0);
    EXPECT_EQ(start.errors.toStdString(), "");
}

} // namespace
