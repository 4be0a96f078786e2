// Runs the current test again in a child process.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Child.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Starts the test binary again with a filter for the running test and judges how it ended.
// startThisTestInChild puts the role into the child's environment, where childRole reads it;
// finishChild waits and fills a ChildRun, and runThisTestInChild does both in turn.
// ranWithoutPermissionOverride uses them with a command in front that takes two capabilities from
// root.
constexpr const char* kRole = "SPIEL_TEST_CHILD";

} // namespace

bool ChildRun::passed() const
{
    // Exit code 0 is not enough: a filter that matches no test, or a skipped test, ends with it
    // too.
    return status == QProcess::NormalExit && exitCode == 0 && output.contains(QStringLiteral("[  PASSED  ] 1 test."));
}

QString childRole() { return qEnvironmentVariable(kRole); }

std::unique_ptr<QProcess> startThisTestInChild(const QString& role, const QStringList& prefix)
{
    // A child never starts a child of its own: a test that forgot to ask childRole() cannot fork forever.
    if (!childRole().isEmpty()) {
        ADD_FAILURE() << "a child of the role " << childRole().toStdString() << " starts no child";
        return std::make_unique<QProcess>();
    }
    // This is null outside a running test, so call the function only from within one.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QStringList command = prefix;
    command << QCoreApplication::applicationFilePath() << filter;

    auto child = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kRole), role);
    child->setProcessEnvironment(environment);
    child->setProcessChannelMode(QProcess::MergedChannels);
    // With a prefix, its first word is the program and the test binary an argument; without one,
    // the binary itself is started.
    child->start(command.takeFirst(), command);
    child->waitForStarted();
    return child;
}

ChildRun finishChild(QProcess& child)
{
    ChildRun run;
    if (child.state() == QProcess::NotRunning && child.error() == QProcess::FailedToStart) {
        run.output = QStringLiteral("the child did not start: ") + child.errorString();
        return run;
    }
    // waitForFinished also returns false for a child that has already ended, so the state tells a
    // timeout from that.
    if (!child.waitForFinished(120000) && child.state() != QProcess::NotRunning) {
        run.output = QStringLiteral("the child did not finish: ") + child.errorString();
        child.kill();
        child.waitForFinished();
        return run;
    }
    run.status = child.exitStatus();
    run.exitCode = child.exitCode();
    run.output = QString::fromLocal8Bit(child.readAll());
    return run;
}

ChildRun runThisTestInChild(const QString& role, const QStringList& prefix)
{
    const std::unique_ptr<QProcess> child = startThisTestInChild(role, prefix);
    return finishChild(*child);
}

bool ranWithoutPermissionOverride()
{
    const QString role = QStringLiteral("without-override");
    // The child is still root, so without the role check it would try to start a child again.
    if (geteuid() != 0 || childRole() == role)
        return false;
    const QStringList prefix = withoutPermissionOverride();
    if (prefix.isEmpty()) {
        ADD_FAILURE() << "run as root, and setpriv is missing to drop the capabilities";
        return true;
    }
    const ChildRun run = runThisTestInChild(role, prefix);
    EXPECT_TRUE(run.passed()) << run.output.toStdString();
    return true;
}

QStringList withoutPermissionOverride()
{
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return {};
    // Both sets must lose them: on exec, a program run by root gets the capabilities of its
    // inheritable and its bounding set.
    const QString caps = QStringLiteral("-dac_override,-dac_read_search");
    return {QStringLiteral("setpriv"), QStringLiteral("--inh-caps=") + caps, QStringLiteral("--bounding-set=") + caps};
}
