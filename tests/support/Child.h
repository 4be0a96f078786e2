// Runs the current test again in a child process: for what a test cannot survive or undo in its own
// process (being killed in mid-write), or what root is not subject to (a directory it may not write).
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

struct ChildRun {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QString output; // stdout and stderr together
    // Whether the child ran this one test and it passed.
    bool passed() const;
};

// Whether this process is such a child: the variable SPIEL_TEST_CHILD holds the role it was given.
QString childRole();

// Runs the test under way (and only it) in a child with SPIEL_TEST_CHILD=role. With a prefix the child
// is started through that command, e.g. withoutPermissionOverride().
ChildRun runThisTestInChild(const QString& role, const QStringList& prefix = {});

// A prefix that runs the child as root without root's power to override file permissions: a read-only
// directory then stops it as it stops anyone, while it still reaches the build's files in a folder only
// root may enter (a checkout under mktemp -d, or in root's home), which another user could not.
QStringList withoutPermissionOverride();
