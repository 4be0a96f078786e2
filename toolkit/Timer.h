// A periodic timer on the window's thread, with a precise millisecond interval.
#pragma once

#include <QTimer>
#include <functional>

class QWidget;

namespace tk {

class Timer {
public:
    // owner: the window whose errors the timer's handler reports.
    Timer(QWidget& owner, int intervalMs);

    int interval() const { return interval_; }
    // 0 stops the ticks; any other value starts them, or keeps them going, at that period.
    void setInterval(int ms);
    bool running() const { return timer_.isActive(); }
    // Runs one tick now, exactly as the timer would.
    void fire();

    std::function<void()> onTimer;

private:
    QWidget& owner_;
    QTimer timer_;
    int interval_ = 0;
};

} // namespace tk
