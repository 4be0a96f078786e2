// The guard of the program's start, and the one line that ends the program.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/StartGuard.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <unistd.h>

namespace tk {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kNoticeAfter{3};
constexpr std::chrono::seconds kGiveUpAfter{60};

// What has been said: 0 nothing yet, 1 the notice is being written, 2 a line that ends the program.
std::atomic<int> said{0};
// Where the program's lines go: stderr, or its saved copy while stderr is set aside.
std::atomic<int> linesGoTo{STDERR_FILENO};

void writeLine(const QByteArray& line)
{
    for (qsizetype sent = 0; sent < line.size();) {
        const ssize_t n =
            ::write(linesGoTo.load(), line.constData() + sent, static_cast<std::size_t>(line.size() - sent));
        if (n > 0)
            sent += n;
        else if (n < 0 && errno != EINTR)
            return;
    }
}

QString sessionWaitedFor()
{
    return QStringLiteral("Die grafische Sitzung (DISPLAY=\"%1\", WAYLAND_DISPLAY=\"%2\") antwortet noch nicht: das "
                          "Spiel wartet bis zu %3 Sekunden auf sie.")
        .arg(qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"))
        .arg(kGiveUpAfter.count());
}

// The watch: it waits on a condition of its own, which nothing but the first frame (or the guard's end) wakes,
// so whatever the main thread is stuck in, it says its lines on time.
void watch(const std::stop_token& stop, Clock::time_point started, const QByteArray& notice,
           const QByteArray& unanswered)
{
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    // Whether the moment came with the start still unfinished.
    const auto until = [&](Clock::time_point moment) {
        woken.wait_until(lock, stop, moment, [] { return false; });
        return !stop.stop_requested();
    };
    if (!until(started + kNoticeAfter))
        return;
    if (int nothing = 0; said.compare_exchange_strong(nothing, 1)) {
        writeLine(notice);
        said.store(0);
    }
    if (!until(started + kGiveUpAfter))
        return;
    endWithLine(unanswered);
}

StartGuard* current = nullptr;

// Another line ends the program: its _exit ends this thread too.
[[noreturn]] void waitForTheEnd()
{
    for (;;)
        ::pause();
}

} // namespace

StartGuard::StartGuard()
{
    // The watch takes no signal: the program's handlers run on its other threads.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
        watch_ = std::jthread(watch, Clock::now(), programLine(sessionWaitedFor()), programLine(sessionUnanswered()));
        pthread_setname_np(watch_.native_handle(), "startguard"); // as the tests find it
        current = this;
    } catch (const std::system_error&) {
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

StartGuard::~StartGuard()
{
    if (current == this)
        current = nullptr;
}

void StartGuard::firstFrameShown()
{
    if (!current)
        return;
    current->watch_.request_stop();
    current->watch_.join();
    current = nullptr;
}

QString sessionUnanswered()
{
    return QStringLiteral("Kein Bildschirm erreichbar: die grafische Sitzung (DISPLAY=\"%1\", WAYLAND_DISPLAY=\"%2\") "
                          "antwortet nicht.")
        .arg(qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"));
}

QByteArray programLine(const QString& line)
{
    return QByteArray(program_invocation_short_name) + ": " + line.toLocal8Bit() + '\n';
}

void endWithLine(const QByteArray& line)
{
    // The notice takes microseconds: wait for it to be written, never for a line that ends the program.
    for (int expected = 0; !said.compare_exchange_weak(expected, 2); expected = 0)
        if (expected == 2)
            waitForTheEnd();
    writeLine(line);
    ::_exit(1);
}

void endWithLine(const QString& line) { endWithLine(programLine(line)); }

StderrAside::StderrAside()
{
    std::array<int, 2> pipe{-1, -1};
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved_ < 0 || ::pipe2(pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        if (saved_ >= 0)
            ::close(saved_);
        saved_ = -1;
        return;
    }
    linesGoTo.store(saved_);
    ::dup2(pipe[1], STDERR_FILENO); // a full pipe refuses further bytes, it never blocks
    ::close(pipe[1]);
    sink_ = pipe[0];
}

QByteArray StderrAside::take()
{
    QByteArray written;
    std::array<char, 512> chunk{};
    ssize_t n = 0;
    while (sink_ >= 0 && (n = ::read(sink_, chunk.data(), chunk.size())) > 0)
        written.append(chunk.data(), n);
    return written;
}

StderrAside::~StderrAside()
{
    if (saved_ < 0)
        return;
    ::dup2(saved_, STDERR_FILENO);
    linesGoTo.store(STDERR_FILENO);
    ::close(saved_);
    ::close(sink_);
}

} // namespace tk
