// A periodic timer on the window's thread, with a precise millisecond interval.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Timer.h"

#include "toolkit/FrameClock.h"
#include "toolkit/Guarded.h"
#include "toolkit/Window.h"

#include <QBasicTimer>
#include <QObject>
#include <QTimerEvent>

namespace tk {

// Each tick comes as a timer event straight to this object, without a signal in between: it runs 100 times a
// second.
struct Timer::Ticks : QObject {
    explicit Ticks(Timer& ticking) : owner(ticking) {}
    void timerEvent(QTimerEvent* event) override;
    Timer& owner;
    QBasicTimer timer;
};

Timer::Timer(Window& owner, int intervalMs) : owner_(owner), ticks_(std::make_unique<Ticks>(*this))
{
    setInterval(intervalMs);
}

Timer::~Timer() = default;

bool Timer::running() const { return ticks_->timer.isActive(); }

void Timer::setInterval(int ms)
{
    interval_ = ms;
    const int period = deliveredPeriod(ms);
    if (ms == 0) {
        ticks_->timer.stop();
        period_ = 0;
    } else if (!ticks_->timer.isActive() || period_ != period) {
        ticks_->timer.start(period, Qt::PreciseTimer, ticks_.get());
        period_ = period;
    }
    owner_.frameClock().ticking(period_);
}

void Timer::Ticks::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timer.timerId())
        owner.fire();
    else
        QObject::timerEvent(event);
}

void Timer::fire()
{
    // Ticks go on while an error box is open; an error they raise meanwhile opens no second box.
    if (onTimer)
        guarded(owner_, onTimer);
    owner_.frameClock().tickEnded();
}

} // namespace tk
