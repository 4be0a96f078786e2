// The timer: interval 0 stops it, real ticks arrive, a failing handler is reported once.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"
#include "support/Frames.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Error.h"
#include "toolkit/Timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <gtest/gtest.h>

namespace {

struct CountingHost : tk::DialogHost {
    CountingHost() { tk::setDialogHost(this); }
    ~CountingHost() override { tk::setDialogHost(nullptr); }
    void error(tk::Window&, const QString& text) override { errors.push_back(text); }
    std::vector<QString> errors;
};

// Runs events until the condition holds or two seconds have passed.
template <class Condition>
bool runUntil(Condition condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return condition();
}

// Runs events for the given time of the test's own clock (processEvents alone returns as soon as the
// queue is empty, long before a timer could fire again).
void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A window with a red 30 x 30 sprite "s" at its top-left corner, shown; firstFrame says whether it was painted.
struct ShownRedSquare {
    ShownRedSquare()
    {
        t.sprite("s").setDrawnPicture(filledPicture(30, 30, Qt::red));
        t.window.show();
        firstFrame = watch.waitForNext();
    }
    TestWindow t{{.kind = tk::Kind::Sprite, .name = "s", .left = 0, .top = 0, .width = 30, .height = 30}};
    PaintWatch watch{t.window};
    bool firstFrame = false;
};

TEST(Timer, IntervalZeroStopsOtherValuesStartOrKeepGoing)
{
    TestWindow t{};
    tk::Timer timer(t.window, 5);
    EXPECT_TRUE(timer.running());
    timer.setInterval(0);
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.interval(), 0);
    timer.setInterval(5);
    EXPECT_TRUE(timer.running());
    EXPECT_EQ(timer.interval(), 5);
}

TEST(Timer, IntervalsBelowTenMillisecondsAreDeliveredEveryTenAndLongerOnesAsAsked)
{
    struct Case {
        int asked;
        int delivered;
    };
    for (const Case c : {Case{1, 10}, Case{5, 10}, Case{9, 10}, Case{10, 10}, Case{11, 11}, Case{40, 40}}) {
        SCOPED_TRACE(c.asked);
        EXPECT_EQ(tk::deliveredPeriod(c.asked), c.delivered);
    }
    EXPECT_EQ(tk::deliveredPeriod(0), 0);
}

TEST(Timer, AFiveMillisecondTimerNeverTicksBeforeTenMillisecondsPerTickHavePassed)
{
    TestWindow t{};
    QElapsedTimer clock;
    clock.start(); // before the timer starts, so every reading is at least the timer's own time
    tk::Timer timer(t.window, 5);
    std::vector<qint64> at;
    timer.onTimer = [&] { at.push_back(clock.nsecsElapsed()); };
    ASSERT_TRUE(runUntil([&] { return at.size() >= 5; }));
    EXPECT_EQ(timer.interval(), 5); // reported as asked
    for (std::size_t k = 0; k < at.size(); ++k)
        EXPECT_GE(at[k], static_cast<qint64>(k + 1) * 10'000'000) << "tick " << k + 1;
}

TEST(Timer, DeliversTicksAsEventsAndNoneWhenStopped)
{
    TestWindow t{};
    tk::Timer timer(t.window, 5);
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    EXPECT_TRUE(runUntil([&] { return ticks >= 3; }));
    timer.setInterval(0);
    const int stoppedAt = ticks;
    runFor(50); // five periods of 10 ms: a running timer ticks in them
    EXPECT_EQ(ticks, stoppedAt);
}

TEST(Timer, ARunningTimerSetToALongerIntervalTicksAtTheNewOne)
{
    TestWindow t{};
    tk::Timer timer(t.window, 5);
    int ticks = 0;
    timer.onTimer = [&] { ++ticks; };
    ASSERT_TRUE(runUntil([&] { return ticks >= 2; }));
    // The clock starts before the timer is restarted: Qt schedules the k-th tick at exactly k periods after
    // the restart, so a clock started after it could read a hair less than that (the cause of a rare failure).
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> at;
    timer.onTimer = [&] { at.push_back(clock.nsecsElapsed()); };
    timer.setInterval(40);
    ASSERT_TRUE(runUntil([&] { return at.size() >= 3; }));
    for (std::size_t k = 0; k < at.size(); ++k)
        EXPECT_GE(at[k], static_cast<qint64>(k + 1) * 40'000'000) << "tick " << k + 1;
}

// While the timer ticks, the window's frames are painted at the end of the ticks. A tick whose handler waits in
// a nested loop (a box, a modal window) holds the next ticks back: what it changed before is still painted.
TEST(Timer, WhatATickChangedIsPaintedWhileItsHandlerWaitsInANestedLoop)
{
    ShownRedSquare square;
    ASSERT_TRUE(square.firstFrame);
    TestWindow& t = square.t;
    PaintWatch& watch = square.watch;
    tk::Timer timer(t.window, 5);
    int ticks = 0;
    bool painted = false;
    QColor shown;
    timer.onTimer = [&] {
        if (++ticks > 1)
            return; // not while the first one waits: a timer's tick never runs inside itself
        t.sprite("s").setLeft(100);
        painted = watch.waitForNext();
        shown = onScreen(t.window).pixelColor(105, 5);
    };
    ASSERT_TRUE(runUntil([&] { return ticks >= 1; }));
    EXPECT_TRUE(painted);
    EXPECT_EQ(shown, QColor(Qt::red));
    EXPECT_EQ(ticks, 1) << "no tick inside the waiting one";
}

// The last change of a tick that stops the timer is painted although no tick follows.
TEST(Timer, TheChangeOfTheTickThatStopsTheTimerIsPainted)
{
    ShownRedSquare square;
    ASSERT_TRUE(square.firstFrame);
    TestWindow& t = square.t;
    tk::Timer timer(t.window, 5);
    int left = 0;
    timer.onTimer = [&] {
        left += 10;
        t.sprite("s").setLeft(left);
        if (left == 100)
            timer.setInterval(0);
    };
    ASSERT_TRUE(runUntil([&] { return !timer.running(); }));
    // Shown at its last place (100 to 130), and gone from the one before (90 to 120).
    const QColor background = tk::qtWidget(t.window).palette().color(QPalette::Button);
    EXPECT_TRUE(runUntil([&] {
        const QImage shown = onScreen(t.window);
        return shown.pixelColor(125, 5) == QColor(Qt::red) && shown.pixelColor(95, 5) == background;
    }));
}

TEST(Timer, AHandlerThatKeepsFailingIsReportedOnceAndTheLoopGoesOn)
{
    CountingHost host;
    TestWindow t{};
    tk::Timer timer(t.window, 1);
    int calls = 0;
    timer.onTimer = [&] {
        ++calls;
        throw tk::Error(QStringLiteral("Die Bilddatei \u201EGameOver.bmp\u201C kann nicht geladen werden"));
    };
    EXPECT_TRUE(runUntil([&] { return calls >= 5; }));
    EXPECT_EQ(host.errors.size(), 1u);
}

TEST(Timer, ADifferentErrorIsReportedAgain)
{
    CountingHost host;
    TestWindow t{};
    tk::Timer timer(t.window, 0);
    QString text = QStringLiteral("eins");
    timer.onTimer = [&] { throw tk::Error(text); };
    timer.fire();
    timer.fire();
    text = QStringLiteral("zwei");
    timer.fire();
    text = QStringLiteral("eins"); // told once already
    timer.fire();
    EXPECT_EQ(host.errors, (std::vector<QString>{QStringLiteral("eins"), QStringLiteral("zwei")}));
}

TEST(Timer, TicksRunWhileAnErrorBoxIsOpenAndTheirErrorsOpenNoSecondBox)
{
    // The error box runs a nested loop; the host fires the timer from inside it, twice.
    struct NestedHost : tk::DialogHost {
        tk::Timer* timer = nullptr;
        int boxes = 0;
        void error(tk::Window&, const QString&) override
        {
            ++boxes;
            if (!timer)
                return;
            timer->fire();
            timer->fire();
        }
    } host;
    tk::setDialogHost(&host);
    TestWindow t{};
    tk::Timer timer(t.window, 0);
    host.timer = &timer;
    int calls = 0;
    timer.onTimer = [&] {
        ++calls;
        throw tk::Error(QString::number(calls));
    };
    timer.fire();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(host.boxes, 1);
    host.timer = nullptr; // once the box is closed, the next error opens a box again
    timer.onTimer = [] { throw tk::Error(QStringLiteral("danach")); };
    timer.fire();
    tk::setDialogHost(nullptr);
    EXPECT_EQ(host.boxes, 2);
}

} // namespace
