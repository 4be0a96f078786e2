// When a window's changes reach the screen: at most once per frame of its screen, and while the window's timer
// ticks, in the wake-up of a tick rather than in one of their own.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

namespace tk {

// A change waits for the next frame, which is due one frame period after the last paint: everything changed
// until then goes out in one paint. The window's timer tells the clock its period and the end of each tick:
// while it ticks, the first tick that ends after the frame is due paints it, and the clock's own single-shot
// timer is set one tick later, so that it fires only when no tick came (a wake-up costs more than the paint
// it brings). Without ticks the clock's timer paints the frame exactly when it is due.
class FrameClock {
public:
    // paint: paints what waits now (and calls painted()); framePeriodMs: the screen's frame period, asked at
    // each paint, since the window may move to another screen.
    FrameClock(std::function<void()> paint, std::function<double()> framePeriodMs);

    // Something waits for the next frame.
    void changed();
    // What waited was painted now: the next frame is due a frame period later.
    void painted();
    // Nothing waits any more.
    void idle();

    // The window's timer ticks at this period (0: it stopped).
    void ticking(int periodMs);
    // A tick of the window's timer ended: the frame is painted now if it is due.
    void tickEnded();

private:
    void schedule();

    std::function<void()> paint_;
    std::function<double()> framePeriodMs_;
    QTimer timer_; // single shot: the frame, where no tick paints it
    std::chrono::steady_clock::time_point due_{};
    int tickPeriodMs_ = 0;
    bool waiting_ = false;
};

} // namespace tk
