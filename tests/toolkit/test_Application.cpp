// The application object: SIGTERM and SIGINT end the program like closing its main window, and every
// window carries the embedded icon.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"
#include "toolkit/Application.h"
#include "toolkit/Dialogs.h"
#include "toolkit/DisplayLoss.h"
#include "toolkit/WidgetAccess.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Notes whether the window's first paint came while the application had no icon yet.
class PaintWatch : public QObject {
public:
    PaintWatch(QObject* parent, bool& paintedWithout) : QObject(parent), paintedWithout_(paintedWithout) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            paintedWithout_ = QGuiApplication::windowIcon().isNull();
        }
        return false;
    }

private:
    bool& paintedWithout_;
    bool seen_ = false;
};

struct App {
    int argc = 1;
    char name[5] = "test";
    char* argv[2] = {name, nullptr};
    tk::Application app{argc, argv};
};

TEST(Application, EndingSignalsCloseTheMainWindowAndEndTheLoopWithExitCodeZero)
{
    struct Case {
        int signal;
        bool insideModal;
    };
    for (const Case c : {Case{SIGTERM, false}, Case{SIGINT, false}, Case{SIGTERM, true}, Case{SIGINT, true}}) {
        SCOPED_TRACE(testing::Message() << "signal " << c.signal << (c.insideModal ? " inside a modal window" : ""));
        App a;
        TestWindow main{};
        tk::Window second(tk::WindowFrame{{0, 0}, {100, 100}, QStringLiteral("Zwei"), {}}, &main.window);
        bool modalReturned = false;
        QTimer::singleShot(0, [&] {
            if (!c.insideModal) {
                std::raise(c.signal);
                return;
            }
            QTimer::singleShot(0, [&] { std::raise(c.signal); });
            tk::showModal(second); // a nested loop, as the highscore window runs
            modalReturned = true;
        });
        QTimer::singleShot(3000, [] { QCoreApplication::exit(1); }); // a fault must fail the test, not hang it
        EXPECT_EQ(a.app.run(main.window), 0);
        EXPECT_FALSE(main.window.isVisible());
        EXPECT_EQ(modalReturned, c.insideModal);
    }
}

TEST(Application, ASignalDuringTheSetUpEndsTheProgramBeforeItsWindowOpens)
{
    App a;
    TestWindow main{};
    QTimer safety; // ends whichever loop runs, so that a fault fails the test instead of hanging it
    safety.callOnTimeout([] { QCoreApplication::exit(1); });
    safety.start(3000);
    std::raise(SIGTERM);
    tk::showInformation(main.window, QStringLiteral("Hallo")); // a real box at start-up: the signal ends its loop
    EXPECT_EQ(a.app.run(main.window), 0);
    EXPECT_FALSE(main.window.isVisible());
}

TEST(Application, GivesBackTheSignalsWhenDestroyed)
{
    const auto handler = [](int signal) {
        struct sigaction now {};
        ::sigaction(signal, nullptr, &now);
        return now.sa_handler;
    };
    for (const int signal : {SIGTERM, SIGINT}) {
        const auto before = handler(signal);
        {
            App a;
            EXPECT_NE(handler(signal), before) << signal;
        }
        EXPECT_EQ(handler(signal), before) << signal;
    }
}

// A crash while the program starts is the display's doing when the display is gone: it then ends with the line
// of a lost display and status 1; on a display that still answers it goes on as the crash it is. In a child on
// an Xvfb of the test's own, which the child ends (SIGTERM, as at a logout) and waits for its connection to hang
// up before it crashes, or not.
TEST(Application, ACrashWhileStartingIsTheLostDisplaysLineOnlyWhenTheDisplayIsGone)
{
    if (const QStringList role = qEnvironmentVariable("SPIEL_CRASH_CHILD").split(QLatin1Char(':')); role.size() == 3) {
        qputenv("DISPLAY", ":" + role[1].toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
        App a;
        if (role[0] == QLatin1String("gone")) {
            ::kill(static_cast<pid_t>(role[2].toLongLong()), SIGTERM);
            for (int i = 0; i < 500 && !tk::displayHungUp(); ++i)
                ::usleep(10000);
        }
        std::raise(SIGSEGV);
        ADD_FAILURE() << "the crash did not end the program";
        return;
    }
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "no Xvfb";
    for (const char* how : {"live", "gone"}) {
        SCOPED_TRACE(how);
        QProcess server;
        server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
        QByteArray number;
        while (!number.contains('\n') && server.waitForReadyRead(10000))
            number += server.readAllStandardOutput();
        number = number.trimmed();
        ASSERT_FALSE(number.isEmpty()) << "Xvfb did not start";
        // This test alone again, in a child (the project's runThisTestInChild needs an application object).
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SPIEL_CRASH_CHILD"),
                           QStringLiteral("%1:%2:%3")
                               .arg(QString::fromLatin1(how), QString::fromLatin1(number))
                               .arg(server.processId()));
        // Under the sanitizers the strict string check is off, as for the game on X elsewhere: libxkbcommon-x11,
        // which Qt's X11 platform uses, reads a name without a final zero byte.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":strict_string_checks=0"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
            {QStringLiteral(
                "--gtest_filter=Application.ACrashWhileStartingIsTheLostDisplaysLineOnlyWhenTheDisplayIsGone")});
        ASSERT_TRUE(child.waitForFinished(30000)) << "the child did not end";
        const QString output = QString::fromLocal8Bit(child.readAll());
        server.terminate();
        server.waitForFinished();
        const QString lost = QStringLiteral("test_application: Die grafische Sitzung (DISPLAY=\":%1\") ist nicht mehr "
                                            "erreichbar: das Spiel endet.\n")
                                 .arg(QString::fromLatin1(number));
        if (QLatin1String(how) == QLatin1String("live")) {
#if defined(__SANITIZE_ADDRESS__)
            // The sanitizer's handler, the one before, reports the crash.
            EXPECT_TRUE(output.contains(QStringLiteral("AddressSanitizer: SEGV"))) << output.toStdString();
#else
            EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << output.toStdString();
            EXPECT_EQ(child.exitCode(), SIGSEGV) << output.toStdString();
#endif
            EXPECT_FALSE(output.contains(QStringLiteral("nicht mehr erreichbar"))) << output.toStdString();
        } else {
            EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
            EXPECT_EQ(child.exitCode(), 1);
            EXPECT_TRUE(output.endsWith(lost)) << output.toStdString();
        }
    }
}

QList<QSize> iconSizes(const tk::Window& window)
{
    QList<QSize> sizes = tk::qtWidget(window).windowIcon().availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize l, QSize r) { return l.width() < r.width(); });
    return sizes;
}

// Runs the event loop until the application has an icon, three seconds at most.
void waitForTheIcon()
{
    QEventLoop loop;
    QTimer poll;
    poll.callOnTimeout([&] {
        if (!QGuiApplication::windowIcon().isNull())
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The icon comes once the main window has been painted, and every window carries it.
TEST(Application, EveryWindowCarriesTheEmbeddedIconInAllFourSizesAfterTheFirstFrame)
{
    App a;
    QApplication::setWindowIcon(QIcon()); // none left by an earlier application object
    tk::Application::setDesktopIdentity(QStringLiteral("de.example.test"), QStringLiteral(":/icons"));
    EXPECT_TRUE(QGuiApplication::windowIcon().isNull()); // not before the first frame
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("de.example.test"));
    TestWindow main{};
    tk::Window second(tk::WindowFrame{{0, 0}, {100, 100}, QStringLiteral("Zwei"), {}}, &main.window);
    bool paintedWithout = false;
    QTimer::singleShot(0, [&] {
        waitForTheIcon();
        QCoreApplication::exit(0);
    });
    main.widget().installEventFilter(new PaintWatch(&main.widget(), paintedWithout));
    QTimer::singleShot(4000, [] { QCoreApplication::exit(1); }); // a fault must fail the test, not hang it
    EXPECT_EQ(a.app.run(main.window), 0);
    EXPECT_TRUE(paintedWithout) << "the first frame waited for the icon";
    for (const tk::Window* window : {&main.window, &second})
        EXPECT_EQ(iconSizes(*window), (QList<QSize>{{32, 32}, {64, 64}, {128, 128}, {256, 256}}));
}

// Where no window is painted (one opened on a hidden desktop), the icon comes all the same.
TEST(Application, TheIconComesWithoutAFirstFrameToo)
{
    App a;
    QApplication::setWindowIcon(QIcon()); // none left by an earlier application object
    tk::Application::setDesktopIdentity(QStringLiteral("de.example.test"), QStringLiteral(":/icons"));
    TestWindow main{};
    waitForTheIcon();
    EXPECT_EQ(iconSizes(main.window), (QList<QSize>{{32, 32}, {64, 64}, {128, 128}, {256, 256}}));
}

} // namespace

// The font database holds the game's face alone, found through the system's font configuration (so wherever a
// distribution puts its files), regular and bold.
TEST(Application, TheFontDatabaseHoldsTheGamesFaceAlone)
{
    App a;
    const QStringList families = QFontDatabase::families();
    if (!families.contains(QStringLiteral("Liberation Sans")))
        GTEST_SKIP() << "Liberation Sans is not installed";
    QStringList faces = families; // fontconfig's generic names stand beside every face
    faces.removeIf([](const QString& f) { return QStringList{"Monospace", "Sans Serif", "Serif"}.contains(f); });
    EXPECT_EQ(faces, QStringList{QStringLiteral("Liberation Sans")});
    EXPECT_TRUE(QFontDatabase::styles(QStringLiteral("Liberation Sans")).contains(QStringLiteral("Bold")));
}

// The face's files the game's font configuration holds are those the system's configuration names for the face,
// regular and bold.
TEST(Application, TheGamesFaceIsTheFilesTheSystemConfigurationNames)
{
    App a;
    std::vector<std::string> named;
    FcConfig* system = FcInitLoadConfigAndFonts();
    ASSERT_NE(system, nullptr);
    for (const char* style : {"Regular", "Bold"}) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Liberation Sans"));
        FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
        FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet* found = FcFontList(system, pattern, wanted);
        for (int i = 0; found && i < found->nfont; ++i)
            if (FcChar8* file = nullptr; FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                named.emplace_back(reinterpret_cast<const char*>(file));
        if (found)
            FcFontSetDestroy(found);
        FcObjectSetDestroy(wanted);
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(system);
    if (named.empty())
        GTEST_SKIP() << "Liberation Sans is not installed";

    const FcFontSet* held = FcConfigGetFonts(FcConfigGetCurrent(), FcSetApplication);
    ASSERT_NE(held, nullptr);
    std::vector<std::string> files;
    for (int i = 0; i < held->nfont; ++i)
        if (FcChar8* file = nullptr; FcPatternGetString(held->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.emplace_back(reinterpret_cast<const char*>(file));
    ASSERT_EQ(files.size(), 2U);
    for (const std::string& file : files)
        EXPECT_NE(std::find(named.begin(), named.end(), file), named.end()) << file;
    EXPECT_NE(files[0], files[1]);
}
