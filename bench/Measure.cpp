// Whole-process figures of a ticking window, read from the kernel's accounting of this process.
#include "Measure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <sys/resource.h>

namespace bench {

namespace {

std::chrono::steady_clock::time_point started;

double msSince(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

double cpuNow()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss; // kilobytes on Linux
}

} // namespace

void markStart() { started = std::chrono::steady_clock::now(); }

Probe::Probe(QWidget& window, std::function<void()> firstFrame)
    : window_(window), firstFrame_(std::move(firstFrame))
{
    window_.installEventFilter(this);
}

bool Probe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_ || event->type() != QEvent::Paint)
        return false;
    ++paints_;
    if (firstFrameMs_ >= 0)
        return false;
    // The window's own paint handling runs here, so the time noted is that of its end.
    static_cast<QObject&>(window_).event(event);
    firstFrameMs_ = msSince(started);
    QTimer::singleShot(0, this, [this] { firstFrame_(); });
    return true;
}

void Probe::begin()
{
    ticks_ = 0;
    paints_ = 0;
    spanStarted_ = true;
    spanStart_ = std::chrono::steady_clock::now();
    cpuStart_ = cpuNow();
}

Figures Probe::end() const
{
    Figures f;
    f.seconds = msSince(spanStart_) / 1000.0;
    f.ticks = ticks_;
    f.cpuSeconds = cpuNow() - cpuStart_;
    f.peakKb = peakKb();
    f.firstFrameMs = firstFrameMs_;
    f.paints = paints_;
    return f;
}

void report(const QString& name, const Figures& f, const QString& extra)
{
    std::printf("RESULT name=%s platform=%s seconds=%.3f ticks=%ld ticks_per_s=%.2f cpu_per_s=%.4f peak_kb=%ld "
                "first_frame_ms=%.2f paints_per_s=%.1f%s%s\n",
                qPrintable(name), qPrintable(platformName()), f.seconds, f.ticks, static_cast<double>(f.ticks) / f.seconds,
                f.cpuSeconds / f.seconds, f.peakKb, f.firstFrameMs, static_cast<double>(f.paints) / f.seconds, extra.isEmpty() ? "" : " ",
                qPrintable(extra));
    std::fflush(stdout);
}

QString platformName() { return QGuiApplication::platformName(); }

} // namespace bench
