// Micro-benchmarks of the game's hot paths on the real game window under the offscreen platform.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Player.h"
#include "support/WorkDir.h"

#include "game/ULevel.h"
#include "movers/UAutomotion.h"
#include "random/Random.h"
#include "scores/UFHighscore.h"
#include "scores/UStatusLeiste.h"
#include "toolkit/WidgetAccess.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

const QRect kZebra(136, 310, 11, 21);
constexpr std::uint32_t kSeed = 20240611;

// A game with the first car parked and the walker in the zebra crossing, where no figure reaches him.
struct Game {
    WorkDir work;
    AnsweringHost host;
    TFSpiel spiel;

    explicit Game(bool shown)
    {
        if (!driveToFreeSlot(spiel) || !walkInto(spiel, kZebra))
            throw std::runtime_error("no way to the zebra crossing");
        spiel.Timer1.setInterval(0); // ticks come from the benchmark only
        if (shown) {
            spiel.show();
            QCoreApplication::processEvents();
        }
    }

    // A fresh three minutes on the clock, so that no game over falls into the measured ticks.
    void rewindClock() { StatusLeiste->Create(*spiel.LZeit, *spiel.LLeben, *spiel.IGameOver); }
};

// Counts the paint events of one window.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& w) { w.installEventFilter(this); }
    long paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void BM_Weg_frei(benchmark::State& state)
{
    rng::pinRandomSeed(kSeed);
    WorkDir work;
    TFSpiel spiel;
    const TAutomotion car(12, 418, *spiel.ISpielfeld); // the start place, free to the right
    int x = 12;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(car.Weg_frei('R', x, 418, 5));
    }
    if (!car.Weg_frei('R', 12, 418, 5))
        state.SkipWithError("the start place should be free to the right");
}
BENCHMARK(BM_Weg_frei);

// One game tick on a hidden window: the game's own work, with invalidations that cost nothing.
void BM_Timer1Timer(benchmark::State& state)
{
    rng::pinRandomSeed(kSeed);
    Game game(false);
    long n = 0;
    for (auto _ : state) {
        game.spiel.Timer1Timer(&game.spiel.Timer1);
        if (++n % 10000 == 0) {
            state.PauseTiming();
            game.rewindClock();
            state.ResumeTiming();
        }
    }
    if (game.host.modals > 0)
        state.SkipWithError("the game ended during the benchmark");
}
BENCHMARK(BM_Timer1Timer);

// One tick as the timer delivers it, with the repaint it causes on the shown window: the worst case, a frame
// after every tick.
void BM_TickWithRepaint(benchmark::State& state)
{
    rng::pinRandomSeed(kSeed);
    Game game(true);
    PaintCounter counter(tk::qtWidget(game.spiel));
    long n = 0;
    for (auto _ : state) {
        game.spiel.Timer1.fire();
        game.spiel.paintPending(); // as if the frame came after every tick
        QCoreApplication::sendPostedEvents();
        if (++n % 10000 == 0) {
            state.PauseTiming();
            game.rewindClock();
            state.ResumeTiming();
        }
    }
    state.counters["paints_per_tick"] = static_cast<double>(counter.paints) / static_cast<double>(n);
    if (game.host.modals > 0)
        state.SkipWithError("the game ended during the benchmark");
}
BENCHMARK(BM_TickWithRepaint);

// One paint and its sending to the screen: Harry one pixel to the side and back, painted at once. Under X
// (QT_QPA_PLATFORM=xcb) the CPU column is what the game pays per frame.
void BM_PaintAndSend(benchmark::State& state)
{
    rng::pinRandomSeed(kSeed);
    Game game(true);
    tk::Sprite& harry = *game.spiel.IHarry;
    int step = 1;
    for (auto _ : state) {
        harry.setLeft(harry.left() + step);
        step = -step;
        game.spiel.paintPending();
    }
}
BENCHMARK(BM_PaintAndSend);

// One bare wake-up of the event loop 10 ms later, nothing done in it: the CPU column is what a tick costs
// before the game does anything.
void BM_Wakeup(benchmark::State& state)
{
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (auto _ : state) {
        timer.start(10);
        loop.exec();
    }
}
BENCHMARK(BM_Wakeup)->Unit(benchmark::kMicrosecond);

// A whole level set-up: the level's objects, 28 slot pictures and the car's picture from the files.
void BM_Spielaufbau(benchmark::State& state)
{
    rng::pinRandomSeed(kSeed);
    WorkDir work;
    AnsweringHost host;
    TFSpiel spiel;
    for (auto _ : state)
        spiel.Spielaufbau();
    if (!host.errors.empty())
        state.SkipWithError("the set-up reported an error");
}
BENCHMARK(BM_Spielaufbau)->Unit(benchmark::kMicrosecond);

void BM_Score_Laden(benchmark::State& state)
{
    WorkDir work;
    TFHighscore highscore(nullptr);
    highscore.Eintragen(3, 120);
    highscore.Score_Speichern();
    for (auto _ : state)
        highscore.Score_Laden();
    if (highscore.Eintraege[0].Score != 120)
        state.SkipWithError("the saved table was not read back");
}
BENCHMARK(BM_Score_Laden)->Unit(benchmark::kMicrosecond);

void BM_Score_Speichern(benchmark::State& state)
{
    WorkDir work;
    TFHighscore highscore(nullptr);
    highscore.Eintragen(3, 120);
    for (auto _ : state)
        highscore.Score_Speichern();
}
BENCHMARK(BM_Score_Speichern)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
