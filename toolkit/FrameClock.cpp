// When a window's changes reach the screen.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/FrameClock.h"

#include <cmath>
#include <utility>

namespace tk {

FrameClock::FrameClock(std::function<void()> paint, std::function<double()> framePeriodMs)
    : paint_(std::move(paint)), framePeriodMs_(std::move(framePeriodMs))
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.callOnTimeout([this] { paint_(); });
}

void FrameClock::changed()
{
    waiting_ = true;
    if (!timer_.isActive())
        schedule();
}

void FrameClock::painted()
{
    timer_.stop();
    waiting_ = false;
    due_ = std::chrono::steady_clock::now()
           + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double, std::milli>(framePeriodMs_()));
}

void FrameClock::idle()
{
    timer_.stop();
    waiting_ = false;
}

void FrameClock::ticking(int periodMs)
{
    if (periodMs == tickPeriodMs_)
        return;
    tickPeriodMs_ = periodMs;
    if (timer_.isActive())
        schedule();
}

void FrameClock::tickEnded()
{
    if (waiting_ && std::chrono::steady_clock::now() >= due_)
        paint_();
}

void FrameClock::schedule()
{
    // Due already: painted in this turn of the event loop.
    const std::chrono::duration<double, std::milli> wait = due_ - std::chrono::steady_clock::now();
    timer_.start(wait.count() <= 0 ? 0 : static_cast<int>(std::ceil(wait.count())) + tickPeriodMs_);
}

} // namespace tk
