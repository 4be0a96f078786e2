// The guard of the program's start, from main to the first frame on the screen: whichever step is slow (the
// display's probe, Qt's connection, its screens, the first paint), after three seconds one line says that the
// game waits, and after a minute one line says that the session does not answer and the program ends with
// status 1. Beside it, the one way a line of ours ends the program, so that only one such line is ever written.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <thread>

namespace tk {

class StartGuard {
public:
    // Starts watching: first thing in main, one at a time. Where no thread can be started, the start goes
    // on unwatched.
    StartGuard();
    // Stops watching, where the first frame has not.
    ~StartGuard();
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;

    // The first frame is on the screen: the watch ends. Nothing where none runs.
    static void firstFrameShown();

private:
    std::jthread watch_;
};

// The line for a session that does not answer, naming its displays.
QString sessionUnanswered();

// One line of ours as the program's own lines read: "<program>: <line>\n".
QByteArray programLine(const QString& line);

// Writes a line made by programLine on stderr and ends the program with status 1 at once. Only the first
// caller's line is written: a later one (another thread, a signal handler) waits for the end. Async-signal-safe.
[[noreturn]] void endWithLine(const QByteArray& line);
[[noreturn]] void endWithLine(const QString& line);

// While one lives, what is written on stderr is kept from the player (libxcb writes a refusing server's reason
// there itself) and can be taken, and the program's own lines still reach the player. Where the descriptors for
// it are missing, stderr stays as it is.
class StderrAside {
public:
    StderrAside();
    ~StderrAside();
    StderrAside(const StderrAside&) = delete;
    StderrAside& operator=(const StderrAside&) = delete;

    // What has been written on stderr meanwhile (the first few kilobytes), taken.
    QByteArray take();

private:
    int saved_ = -1;
    int sink_ = -1;
};

} // namespace tk
