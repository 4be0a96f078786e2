// The game's start where no window can open: one German line on stderr and exit status 1, never an abort.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Start {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString errors;
};

// Starts the game with the environment changed as given ("NAME=value", or "NAME" to remove it).
Start startGame(const QStringList& changes, const QStringList& prefix = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& change : changes) {
        const qsizetype eq = change.indexOf(QLatin1Char('='));
        if (eq < 0)
            environment.remove(change);
        else
            environment.insert(change.left(eq), change.mid(eq + 1));
    }
    QProcess game;
    game.setProcessEnvironment(environment);
    QStringList command = prefix;
    command << QStringLiteral(SPIEL_GAME_BINARY);
    game.start(command.takeFirst(), command);
    Start start;
    if (!game.waitForFinished(30000)) {
        game.kill();
        game.waitForFinished();
        return start;
    }
    start.exitCode = game.exitCode();
    start.status = game.exitStatus();
    start.errors = QString::fromLocal8Bit(game.readAllStandardError());
    return start;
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
    EXPECT_TRUE(start.errors.startsWith(QStringLiteral("Spiel: Kein Bildschirm gefunden")))
        << start.errors.toStdString();
    EXPECT_EQ(start.errors.count(QLatin1Char('\n')), 1);
}

TEST(Start, TooFewDescriptorsGetOneLineAndStatusOne)
{
    for (const char* limit : {"--nofile=6", "--nofile=12"}) {
        const Start start = startGame({QStringLiteral("QT_QPA_PLATFORM=offscreen")},
                                      {QStringLiteral("prlimit"), QString::fromLatin1(limit)});
        EXPECT_EQ(start.status, QProcess::NormalExit) << limit;
        EXPECT_EQ(start.exitCode, 1) << limit;
        EXPECT_EQ(start.errors, QStringLiteral("Spiel: Zu wenige Dateideskriptoren frei: das Spiel braucht "
                                               "mindestens 16 freie (ulimit -n).\n"))
            << limit;
    }
}

} // namespace
