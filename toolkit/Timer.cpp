// A periodic timer on the window's thread, with a precise millisecond interval.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Timer.h"

#include "toolkit/Guarded.h"
#include "toolkit/Window.h"

namespace tk {

Timer::Timer(Window& owner, int intervalMs) : owner_(owner)
{
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { fire(); });
    setInterval(intervalMs);
}

void Timer::setInterval(int ms)
{
    interval_ = ms;
    const int period = deliveredPeriod(ms);
    if (ms == 0) {
        timer_.stop();
    } else if (!timer_.isActive() || timer_.interval() != period) {
        timer_.start(period);
    }
    owner_.setTickPeriod(ms == 0 ? 0 : period);
}

void Timer::fire()
{
    // Ticks go on while an error box is open; an error they raise meanwhile opens no second box.
    if (onTimer)
        guarded(owner_, onTimer);
    owner_.tickDone();
}

} // namespace tk
