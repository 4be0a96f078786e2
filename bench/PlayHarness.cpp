// The play harness: the real game window with its real 5 ms timer, played for a while with the walker kept
// out of reach. "--plan FILE" finds the keys that park the first car and walk the driver into the zebra
// crossing and writes them down; "--keys FILE" replays them after the first frame and measures the play.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Measure.h"
#include "Player.h"

#include "game/ULevel.h"
#include "random/Random.h"
#include "toolkit/Application.h"
#include "toolkit/WidgetAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Where no figure reaches the walker: Harry chases only above the hedge, Oma and the cars keep below.
const QRect kZebra(136, 310, 11, 21);
constexpr std::uint32_t kSeed = 20240611;

// The files named on the command line, as seen from the folder the harness was started in.
struct Options {
    double seconds = 20;
    QString plan;
    QString keys;
};

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0)
            o.seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--plan") == 0)
            o.plan = QFileInfo(QString::fromLocal8Bit(argv[i + 1])).absoluteFilePath();
        else if (std::strcmp(argv[i], "--keys") == 0)
            o.keys = QFileInfo(QString::fromLocal8Bit(argv[i + 1])).absoluteFilePath();
    }
    return o;
}

int plan(TFSpiel& spiel, const QString& file)
{
    std::vector<int> keys;
    auto original = spiel.onKeyDown;
    spiel.onKeyDown = [&](int key, tk::ShiftState shift) {
        keys.push_back(key);
        original(key, shift);
    };
    if (!driveToFreeSlot(spiel) || spiel.Im_Auto || !walkInto(spiel, kZebra)) {
        std::fprintf(stderr, "spiel_play: no way to the zebra crossing\n");
        return 1;
    }
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        std::fprintf(stderr, "spiel_play: cannot write %s\n", qPrintable(file));
        return 1;
    }
    for (int key : keys)
        out.write(QByteArray::number(key) + '\n');
    std::printf("planned %zu keys, walker at %d,%d\n", keys.size(), spiel.IPlayer->left(), spiel.IPlayer->top());
    return 0;
}

std::vector<int> readKeys(const QString& file)
{
    std::vector<int> keys;
    QFile in(file);
    if (in.open(QIODevice::ReadOnly | QIODevice::Text))
        while (!in.atEnd())
            if (const QByteArray line = in.readLine().trimmed(); !line.isEmpty())
                keys.push_back(line.toInt());
    return keys;
}

} // namespace

int main(int argc, char** argv)
{
    bench::markStart();
    const Options options = parse(argc, argv);
    if (options.plan.isEmpty() && options.keys.isEmpty()) {
        std::fprintf(stderr, "usage: spiel_play --plan FILE | --keys FILE [--seconds N]\n");
        return 2;
    }
    const std::vector<int> keys = options.keys.isEmpty() ? std::vector<int>{} : readKeys(options.keys);
    if (!options.keys.isEmpty() && keys.empty()) {
        std::fprintf(stderr, "spiel_play: no keys in %s\n", qPrintable(options.keys));
        return 1;
    }

    // The picture files are read where the build wrote them; nothing is written there.
    QDir::setCurrent(QStringLiteral(SPIEL_PICTURE_FILES));
    rng::pinRandomSeed(kSeed);
    // The platform chosen as the game chooses it: X wherever an X display answers, else Wayland.
    if (const QString why = tk::Application::prepareDisplay(); !why.isEmpty()) {
        std::fprintf(stderr, "spiel_play: %s\n", qPrintable(why));
        return 1;
    }
    tk::Application app(argc, argv);
    AnsweringHost host; // a box or the highscore window would be answered at once, and counted
    TFSpiel spiel;
    if (!options.plan.isEmpty())
        return plan(spiel, options.plan);

    // After the first frame the keys take the walker into the zebra crossing, then the span starts; it ends on
    // the first tick past its length, or on the tick that ends the game, the last one.
    bench::Probe probe(tk::qtWidget(spiel), [&] {
        for (int key : keys)
            spiel.keyDown(key);
        probe.begin();
    });
    bool done = false;
    auto gameTick = spiel.Timer1.onTimer;
    spiel.Timer1.onTimer = [&] {
        gameTick();
        if ((!probe.tick(options.seconds) && spiel.Timer1.running()) || done)
            return;
        done = true;
        const bench::Figures figures = probe.end();
        const bool caught = host.modals > 0 || spiel.IGameOver->hasPicture();
        const bool inZebra = !spiel.Im_Auto && kZebra.contains(spiel.IPlayer->left(), spiel.IPlayer->top());
        bench::report(QStringLiteral("game"), figures,
                      QStringLiteral("interval_ms=%1 caught=%2 in_zebra=%3 errors=%4")
                          .arg(tk::deliveredPeriod(spiel.Timer1.interval()))
                          .arg(caught ? 1 : 0)
                          .arg(inZebra ? 1 : 0)
                          .arg(host.errors.size()));
        QCoreApplication::quit();
    };
    return app.run(spiel);
}
