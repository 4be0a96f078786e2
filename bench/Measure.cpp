// Whole-process figures of a ticking window, read from the kernel's accounting of this process.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Measure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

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
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

// User + system CPU of the processes named in SPIEL_BENCH_SERVER_PIDS (comma-separated), read from
// /proc/PID/stat; -1 when none is named or one cannot be read.
double serverCpuNow()
{
    const QByteArray pids = qgetenv("SPIEL_BENCH_SERVER_PIDS");
    if (pids.isEmpty())
        return -1;
    double seconds = 0;
    for (const QByteArray& pid : pids.split(',')) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid.trimmed())));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        // The name in parentheses may hold spaces: the fields are counted from its end.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            return -1;
        seconds += static_cast<double>(fields[11].toLongLong() + fields[12].toLongLong())
                   / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    return seconds;
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss; // kilobytes on Linux
}

// A field of /proc/self/status in KB ("VmHWM", "RssAnon", ...); -1 when the kernel does not report it.
long statusKb(const QByteArray& status, const char* field)
{
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The value below which the given share of the sorted values lies (nearest rank).
double quantile(const std::vector<double>& sorted, double share)
{
    if (sorted.empty())
        return 0;
    const auto rank = static_cast<std::size_t>(share * static_cast<double>(sorted.size()) + 0.999999);
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

} // namespace

void markStart() { started = std::chrono::steady_clock::now(); }

Probe::Probe(QWidget& window, std::function<void()> firstFrame) : window_(window), firstFrame_(std::move(firstFrame))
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
    tickTimes_.clear();
    tickTimes_.reserve(1 << 16);
    spanStarted_ = true;
    spanStart_ = std::chrono::steady_clock::now();
    cpuStart_ = cpuNow();
    serverCpuStart_ = serverCpuNow();
}

Figures Probe::end() const
{
    Figures f;
    f.seconds = msSince(spanStart_) / 1000.0;
    f.ticks = ticks_;
    f.cpuSeconds = cpuNow() - cpuStart_;
    f.peakKb = peakKb();
    QFile statusFile(QStringLiteral("/proc/self/status"));
    if (statusFile.open(QIODevice::ReadOnly)) {
        const QByteArray status = statusFile.readAll();
        f.hwmKb = statusKb(status, "VmHWM");
        f.anonKb = statusKb(status, "RssAnon");
        f.fileKb = statusKb(status, "RssFile");
        f.shmemKb = statusKb(status, "RssShmem");
    }
    // SPIEL_BENCH_SMAPS=FILE: the process's maps as they stand now, for accounting the memory map by map.
    if (const QString to = qEnvironmentVariable("SPIEL_BENCH_SMAPS"); !to.isEmpty()) {
        QFile smaps(QStringLiteral("/proc/self/smaps"));
        QFile out(to);
        if (smaps.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(smaps.readAll());
    }
    f.firstFrameMs = firstFrameMs_;
    f.paints = paints_;
    if (const double server = serverCpuNow(); server >= 0 && serverCpuStart_ >= 0)
        f.serverCpuSeconds = server - serverCpuStart_;
    std::vector<double> gaps;
    for (std::size_t i = 1; i < tickTimes_.size(); ++i)
        gaps.push_back(std::chrono::duration<double, std::milli>(tickTimes_[i] - tickTimes_[i - 1]).count());
    std::sort(gaps.begin(), gaps.end());
    f.tickMedianMs = quantile(gaps, 0.5);
    f.tickP99Ms = quantile(gaps, 0.99);
    f.tickMaxMs = gaps.empty() ? 0 : gaps.back();
    return f;
}

void report(const QString& name, const Figures& f, const QString& extra)
{
    std::printf("RESULT name=%s platform=%s seconds=%.3f ticks=%ld ticks_per_s=%.2f cpu_per_s=%.4f peak_kb=%ld "
                "hwm_kb=%ld anon_kb=%ld file_kb=%ld shmem_kb=%ld first_frame_ms=%.2f paints_per_s=%.1f "
                "tick_median_ms=%.3f tick_p99_ms=%.3f tick_max_ms=%.3f%s%s",
                qPrintable(name), qPrintable(platformName()), f.seconds, f.ticks,
                static_cast<double>(f.ticks) / f.seconds, f.cpuSeconds / f.seconds, f.peakKb, f.hwmKb, f.anonKb,
                f.fileKb, f.shmemKb, f.firstFrameMs, static_cast<double>(f.paints) / f.seconds, f.tickMedianMs,
                f.tickP99Ms, f.tickMaxMs, extra.isEmpty() ? "" : " ", qPrintable(extra));
    if (f.serverCpuSeconds >= 0)
        std::printf(" server_cpu_per_s=%.4f", f.serverCpuSeconds / f.seconds);
    std::printf("\n");
    std::fflush(stdout);
}

QString platformName() { return QGuiApplication::platformName(); }

} // namespace bench
