// Runs the current test again in a child process.
#include "support/Child.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

constexpr const char* kRole = "SPIEL_TEST_CHILD";

} // namespace

bool ChildRun::passed() const
{
    return status == QProcess::NormalExit && exitCode == 0 && output.contains(QStringLiteral("[  PASSED  ] 1 test."));
}

QString childRole()
{
    return qEnvironmentVariable(kRole);
}

QStringList withoutPermissionOverride()
{
    const QString caps = QStringLiteral("-dac_override,-dac_read_search");
    return {QStringLiteral("setpriv"), QStringLiteral("--inh-caps=") + caps, QStringLiteral("--bounding-set=") + caps};
}

ChildRun runThisTestInChild(const QString& role, const QStringList& prefix)
{
    ChildRun run;
    // A child never starts a child of its own: a test that still sees itself in the parent's place would
    // otherwise start one after another.
    if (!childRole().isEmpty()) {
        run.output = QStringLiteral("a child of the role ") + childRole() + QStringLiteral(" starts no child");
        return run;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromUtf8(test->test_suite_name()),
                                                                       QString::fromUtf8(test->name()));
    QStringList command = prefix;
    command << QCoreApplication::applicationFilePath() << filter;

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kRole), role);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(command.takeFirst(), command);
    if (!child.waitForStarted() || !child.waitForFinished(120000)) {
        run.output = QStringLiteral("the child did not start or finish: ") + child.errorString();
        child.kill();
        return run;
    }
    run.status = child.exitStatus();
    run.exitCode = child.exitCode();
    run.output = QString::fromLocal8Bit(child.readAll());
    return run;
}
