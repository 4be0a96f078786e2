// A periodic timer on the window's thread, with a precise millisecond interval.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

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
    // owner: the window whose errors the timer's handler reports, and whose frames are painted at the end of
    // the ticks (its FrameClock).
    Timer(Window& owner, int intervalMs);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // The interval as asked for; the ticks come at deliveredPeriod(interval()).
    int interval() const { return interval_; }
    // 0 stops the ticks; any other value starts them, or keeps them going, at that interval.
    void setInterval(int ms);
    bool running() const;
    // Runs one tick now, exactly as the timer would.
    void fire();

    std::function<void()> onTimer;

private:
    struct Ticks; // Qt's timer behind it

    Window& owner_;
    std::unique_ptr<Ticks> ticks_;
    int interval_ = 0;
    int period_ = 0; // the delivered period the ticks run at, 0 when stopped
};

} // namespace tk
