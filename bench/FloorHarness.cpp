// The floor for the play harness: a bare Qt window ticking like the game's timer, moving one 30 x 30 box per tick.
// With --still it ticks alike and paints nothing after its first frame: what the wake-ups alone cost.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Measure.h"
#include "toolkit/Timer.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace {

// The game window's client size and place, so that both have the same area to keep and paint.
constexpr QSize kClient{803, 528};
constexpr QPoint kPlace{310, 176};
constexpr int kBox = 30;
constexpr int kAskedMs = 5; // the game's timer interval

class Floor : public QWidget {
public:
    explicit Floor(bool still) : still_(still)
    {
        setBackgroundRole(QPalette::Button);
        setAutoFillBackground(true);
        resize(kClient);
        move(kPlace);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        // Asks for the game's interval and gets what the game's timer gets for it.
        timer_.start(tk::deliveredPeriod(kAskedMs));
    }

    std::function<void()> onTick;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(box_, Qt::darkRed);
    }

private:
    void tick()
    {
        if (onTick)
            onTick();
        if (still_)
            return;
        const QRect old = box_;
        box_.moveLeft(box_.left() + 1 >= kClient.width() ? 0 : box_.left() + 1);
        update(old);
        update(box_);
    }

    bool still_;
    QTimer timer_;
    QRect box_{0, 200, kBox, kBox};
};

} // namespace

int main(int argc, char** argv)
{
    bench::markStart();
    double seconds = 20;
    bool still = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--still") == 0)
            still = true;
    }

    // The same application set-up as the game's.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication app(argc, argv);
    Floor floor(still);
    // The span starts after the first frame and ends on the first tick past its length, as the game's does.
    bench::Probe probe(floor, [&probe] { probe.begin(); });
    bool done = false;
    floor.onTick = [&] {
        if (probe.tick(seconds) && !done) {
            done = true;
            bench::report(still ? QStringLiteral("still") : QStringLiteral("floor"), probe.end(),
                          QStringLiteral("interval_ms=%1").arg(tk::deliveredPeriod(kAskedMs)));
            QCoreApplication::quit();
        }
    };
    floor.show();
    floor.activateWindow();
    return app.exec();
}
