// The application object: SIGTERM and SIGINT end the program like closing its main window, and every
// window carries the embedded icon.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"
#include "toolkit/Application.h"
#include "toolkit/Dialogs.h"

#include <QFontDatabase>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>

namespace {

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

TEST(Application, EveryWindowCarriesTheEmbeddedIconInAllFourSizes)
{
    App a;
    tk::Application::setDesktopIdentity(QStringLiteral("de.example.test"), QStringLiteral(":/icons"));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("de.example.test"));
    TestWindow main{};
    tk::Window second(tk::WindowFrame{{0, 0}, {100, 100}, QStringLiteral("Zwei"), {}}, &main.window);
    for (const tk::Window* window : {&main.window, &second}) {
        QList<QSize> sizes = window->windowIcon().availableSizes();
        std::sort(sizes.begin(), sizes.end(), [](QSize l, QSize r) { return l.width() < r.width(); });
        EXPECT_EQ(sizes, (QList<QSize>{{32, 32}, {64, 64}, {128, 128}, {256, 256}}));
    }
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
