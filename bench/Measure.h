// Whole-process figures of a ticking window: ticks delivered, CPU per second, peak memory, first frame.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <vector>

class QWidget;

namespace bench {

// Call on main's first line: the start that the first frame is timed from.
void markStart();

struct Figures {
    double seconds = 0;    // wall time of the measured span
    long ticks = 0;        // ticks delivered in it
    double cpuSeconds = 0; // user + system CPU of the whole process in it
    long peakKb = 0;       // peak resident memory of the process so far (ru_maxrss)
    // From /proc/self/status at the end of the span, in KB: the peak resident set (VmHWM) and the resident set
    // now by kind: anonymous (heap, stacks, private maps), file-backed (the binary, libraries, fonts), shared.
    long hwmKb = -1;
    long anonKb = -1;
    long fileKb = -1;
    long shmemKb = -1;
    double firstFrameMs = 0; // from markStart to the end of the window's first paint
    long paints = 0;         // paint events of the window in the span
    // The spread of the intervals between consecutive ticks in the span, in ms.
    double tickMedianMs = 0;
    double tickP99Ms = 0;
    double tickMaxMs = 0;
    // CPU of the display's processes (SPIEL_BENCH_SERVER_PIDS: X server, compositor) in the span; -1: none named.
    double serverCpuSeconds = -1;
};

// Watches one window: times its first completed paint, counts its paints and the ticks it is told of.
class Probe : public QObject {
public:
    // firstFrame runs once, from the event loop, after the first paint has completed.
    Probe(QWidget& window, std::function<void()> firstFrame);

    // Starts the measured span.
    void begin();
    // Counts a tick; true once the span has lasted the given seconds.
    bool tick(double seconds)
    {
        ++ticks_;
        if (!spanStarted_)
            return false;
        const auto now = std::chrono::steady_clock::now();
        tickTimes_.push_back(now);
        return now - spanStart_ >= std::chrono::duration<double>(seconds);
    }
    Figures end() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    std::function<void()> firstFrame_;
    double firstFrameMs_ = -1;
    long ticks_ = 0;
    long paints_ = 0;
    bool spanStarted_ = false;
    std::chrono::steady_clock::time_point spanStart_;
    std::vector<std::chrono::steady_clock::time_point> tickTimes_; // reserved at begin(), so no allocation per tick
    double cpuStart_ = 0;
    double serverCpuStart_ = -1;
};

// One line for run.sh: "RESULT name=... key=value ...".
void report(const QString& name, const Figures& figures, const QString& extra = {});

// The platform the process runs on, for the report ("xcb", "offscreen").
QString platformName();

} // namespace bench
