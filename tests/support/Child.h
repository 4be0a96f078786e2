// Runs the current test again in a child process: for what a test cannot survive or undo in its own
// process (being killed in mid-write), or what root is not subject to (a directory it may not write).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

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

// The same, started and left running: for several children at once. The child has started when this
// returns (or failed to, which finishChild then reports).
std::unique_ptr<QProcess> startThisTestInChild(const QString& role, const QStringList& prefix = {});
// Waits for a child of startThisTestInChild to end (two minutes at most) and gives its outcome.
ChildRun finishChild(QProcess& child);

// For a test run as root: the prefix that runs the child as root without the capabilities that let root
// read and write past file permissions, so that a read-only folder is read-only to it. Empty when
// setpriv is not there.
QStringList withoutPermissionOverride();

// Root reads and writes past file permissions. As root, a test of permissions runs again in a child that is
// root without the capabilities for that; true when the child ran it (the caller then returns at once).
bool ranWithoutPermissionOverride();
