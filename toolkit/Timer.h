// A periodic timer on the window's thread, with a precise millisecond interval.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <functional>

namespace tk {

class Window;

// The desktop timers the game was designed on never fired more often than every 10 ms; its pace depends on it.
inline constexpr int kShortestPeriodMs = 10;

// The period at which an interval is really delivered: 1 to 9 ms every 10 ms, longer ones as asked.
constexpr int deliveredPeriod(int intervalMs)
{
    return intervalMs > 0 && intervalMs < kShortestPeriodMs ? kShortestPeriodMs : intervalMs;
}

class Timer {
public:
    // owner: the window whose errors the timer's handler reports and which paints its frames at the end
    // of the ticks.
    Timer(Window& owner, int intervalMs);

    // The interval as asked for; the ticks come at deliveredPeriod(interval()).
    int interval() const { return interval_; }
    // 0 stops the ticks; any other value starts them, or keeps them going, at that interval.
    void setInterval(int ms);
    bool running() const { return timer_.isActive(); }
    // Runs one tick now, exactly as the timer would.
    void fire();

    std::function<void()> onTimer;

private:
    Window& owner_;
    QTimer timer_;
    int interval_ = 0;
};

} // namespace tk
