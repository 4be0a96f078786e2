// A long headless run of the real game: ticks called as fast as the machine goes, keys drawn from a
// seeded sequence, one game after another in the same working directory. It checks that the game never
// reports an error, that every saved "highscores.dat" holds exactly the table a player would expect,
// and that resident memory stays flat once the caches are warm.
//
//   spiel_soak [--ticks N] [--seed S]        (N from SPIEL_SOAK_TICKS when set, else 100000)
// With SPIEL_SOAK_TRACE set it also prints resident memory at each game over.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Player.h"
#include "facts/Field.h"
#include "support/Memory.h"
#include "support/WorkDir.h"
#include "toolkit/WidgetAccess.h"

#include "movers/UOmaHarryMotion.h"
#include "random/Random.h"
#include "scores/HighscoreCodec.h"
#include "scores/UFHighscore.h"
#include "scores/UPunkte.h"
#include "scores/UStatusLeiste.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define SPIEL_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPIEL_SOAK_ASAN 1
#endif
#endif

namespace {

constexpr long kRssGrowthLimitKb = 1024;
constexpr long kTicksProLevel = 181L * 101; // three minutes of the clock, up to the tick that ends them
// The walker's hiding place in the hedge gap, out of everyone's reach: such a game ends with the time.
const QRect kVersteck(QPoint(136, 310), QPoint(146, 330));

[[noreturn]] void fail(const char* what, long tick)
{
    std::fprintf(stderr, "spiel_soak: FAILED at tick %ld: %s\n", tick, what);
    std::exit(1);
}

// Names a player might type: umlauts, the euro sign, too long, empty, outside the code page.
const QString kNamen[] = {
    QStringLiteral("Anna"),
    QStringLiteral("Jürgen"),
    QStringLiteral("Ölfaß-Straße"),
    QStringLiteral("€uro & Söhne"),
    QStringLiteral("Maximilian Mustermann-Überlänge"),
    QString(),
    QStringLiteral("ÆØÅ æøå ÿ"),
    QStringLiteral("Κώστας"),
    QStringLiteral("😀 Spaß"),
    QStringLiteral("12345678901234567890"),
};

// The table the player expects: a result goes below every better or equal one, the last rank drops out.
class ExpectedTable {
public:
    ExpectedTable() : rows_(leereTabelle()) {}

    // The rank the result takes, 0 when it is not among the ten best.
    int enter(int level, int score)
    {
        if (score <= 0)
            return 0;
        std::size_t at = 0;
        while (at < rows_.size() && rows_[at].Score >= score)
            ++at;
        if (at == rows_.size())
            return 0;
        for (std::size_t r = rows_.size() - 1; r > at; --r)
            rows_[r] = rows_[r - 1];
        rows_[at].Level = level;
        rows_[at].Score = score;
        return static_cast<int>(at) + 1;
    }
    void name(int rank, const QString& typed)
    {
        rows_[static_cast<std::size_t>(rank - 1)].Name = toWindows1252(typed).substr(0, kHighscoreNameMax);
    }
    QByteArray bytes() const { return encodeHighscores(rows_); }

private:
    THighscoreTabelle rows_;
};

struct Figures {
    long ticks = 0;
    int games = 0;
    int byTime = 0;
    int byHit = 0;
    int levelsDone = 0;
    int highestLevel = 1;
    int carsParked = 0;
    int keys = 0;
    int saves = 0;
};

class Soak {
public:
    Soak(long ticks, std::uint32_t seed) : ticks_(ticks), draw_(seed)
    {
        host_.duringModal = [this](tk::Window&) { answerHighscores(); };
    }

    int run()
    {
        long warmKb = 0;
        long laterKb = 0;
        newGame();
        for (figures_.ticks = 0; figures_.ticks < ticks_; ++figures_.ticks) {
            if (--wait_ <= 0) {
                pressNextKey();
                wait_ = between(1, 2);
            }
            const int modalsBefore = host_.modals;
            spiel_->Timer1.fire();
            ++levelTicks_;
            // Paint now and then and deliver what Qt posted; the event loop itself is never run, so the
            // game's own timer never ticks and the run repeats exactly.
            if (figures_.ticks % 50 == 0) {
                QCoreApplication::sendPostedEvents();
                tk::qtWidget(*spiel_).repaint();
            }
            if (!host_.errors.empty())
                fail(qPrintable(QStringLiteral("the game reported: ") + host_.errors.front()), figures_.ticks);
            if (host_.modals == modalsBefore)
                continue;

            // Game over: the highscore window was answered; check the file, then start the next game.
            checkFile();
            spiel_.reset();
            newGame();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const long kb = residentKb();
            if (std::getenv("SPIEL_SOAK_TRACE"))
                std::fprintf(stderr, "tick %ld: game %d over, resident %ld KB\n", figures_.ticks, figures_.games - 1,
                             kb);
            // The first half of the run warms the caches up; the second must stay within its highest.
            long& highest = figures_.ticks < ticks_ / 2 ? warmKb : laterKb;
            highest = std::max(highest, kb);
        }
        spiel_.reset();

        std::printf("ticks %ld, keys %d, games %d (over by time %d, by a hit %d), levels done %d, highest level %d, "
                    "cars parked %d, highscore files checked %d\n",
                    figures_.ticks, figures_.keys, figures_.games, figures_.byTime, figures_.byHit, figures_.levelsDone,
                    figures_.highestLevel, figures_.carsParked, figures_.saves);
#ifdef SPIEL_SOAK_ASAN
        std::printf("resident memory: not judged under AddressSanitizer (its quarantine holds freed memory)\n");
#else
        const long growthKb = laterKb - warmKb;
        std::printf("resident memory: highest in the first half %ld KB, in the second %ld KB, growth %ld KB "
                    "(limit %ld KB)\n",
                    warmKb, laterKb, growthKb, kRssGrowthLimitKb);
        if (warmKb == 0 || laterKb == 0)
            fail("too few games in one half of the run to judge resident memory", figures_.ticks);
        if (growthKb >= kRssGrowthLimitKb)
            fail("resident memory grew after warm-up", figures_.ticks);
#endif
        // A soak that never finished a level or a game proves little.
        if (figures_.games < 2 || figures_.levelsDone < 1 || figures_.byTime < 1 || figures_.byHit < 1)
            fail("the run did not reach several games, both kinds of game over and a finished level", figures_.ticks);
        return 0;
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(draw_); }
    bool chance(int one_in) { return between(1, one_in) == 1; }

    void newGame()
    {
        rng::pinRandomSeed(static_cast<std::uint32_t>(draw_()));
        spiel_ = std::make_unique<TFSpiel>();
        spiel_->show();
        ++figures_.games;
        hiding_ = chance(5);
        plan_.clear();
        searchAgainAt_ = 0;
        lastLevel_ = 1;
        levelTicks_ = 0;
        onFoot_ = false;
    }

    // Mostly the planned way, taken only where no figure is about to pass; now and then a stray key
    // (which spoils the plan); in the hedge nothing.
    void pressNextKey()
    {
        TFSpiel& spiel = *spiel_;
        if (chance(30)) {
            static constexpr int kStray[] = {kLeft, kUp, kRight, kDown, kLeft, kUp, kRight, kDown, 'A', 13, 32};
            const int key = kStray[between(0, std::size(kStray) - 1)];
            if (!safe(placeAfter(key)))
                return;
            const QPoint before = playerPlace();
            const char heading = spiel.Richtung;
            const bool driving = spiel.Im_Auto;
            spiel.keyDown(key, tk::ShiftState{.shift = chance(4), .ctrl = chance(6), .alt = chance(8)});
            ++figures_.keys;
            if (playerPlace() != before || spiel.Richtung != heading || spiel.Im_Auto != driving)
                plan_.clear(); // the stray key spoilt the way
        } else {
            // Where no way is found (the slots out of reach, say), the next search waits a while.
            if (plan_.empty() && figures_.ticks >= searchAgainAt_) {
                plan();
                if (plan_.empty())
                    searchAgainAt_ = figures_.ticks + 500;
            }
            if (plan_.empty())
                return;
            if (!safe(placeAfter(plan_.front()))) {
                // Wait for the way to clear; where waiting is not safe either, step aside if a key allows.
                if (safe(playerPlace()) && ++waited_ < 2000)
                    return;
                for (int key : {kUp, kLeft, kRight, kDown}) {
                    if (key != plan_.front() && safe(placeAfter(key))) {
                        spiel.keyDown(key);
                        ++figures_.keys;
                        plan_.clear();
                        noteProgress();
                        return;
                    }
                }
            }
            waited_ = 0;
            spiel.keyDown(plan_.front());
            plan_.erase(plan_.begin());
            ++figures_.keys;
        }
        noteProgress();
    }

    QPoint playerPlace() const
    {
        const TFSpiel& spiel = *spiel_;
        return (spiel.Im_Auto ? spiel.IAuto : spiel.IPlayer)->geometry().topLeft();
    }

    // Where the player stands after the key, on a way the planner found open.
    QPoint placeAfter(int key) const
    {
        const TFSpiel& spiel = *spiel_;
        const QPoint p = playerPlace();
        if (spiel.Im_Auto) {
            if (key != kUp)
                return p;
            const spielfeld::Place to = spielfeld::moved({p.x(), p.y()}, spiel.Richtung, spiel.Tempo);
            return {to.left, to.top};
        }
        constexpr int step = spielfeld::kWalkerStep;
        switch (key) {
        case kLeft: return p + QPoint(-step, 0);
        case kUp: return p + QPoint(0, -step);
        case kRight: return p + QPoint(step, 0);
        default: return p + QPoint(0, step);
        }
    }

    // Whether the player's box (the top-left 20 by 20 pixels of its sprite) at p stays clear of every
    // figure for the next ticks. Harry's and Oma's boxes are stretched over the way they can go in that
    // time; a lane of the road is closed for as long as its car is on the way, since a car cannot back
    // out of a lane; the hidden resting places of Oma and the first car, which count too, are avoided.
    bool safe(QPoint p) const
    {
        constexpr int kTicks = 30;
        const TFSpiel& spiel = *spiel_;
        const QRect player(p, QSize(20, 20));
        const int harryReach = kTicks / 5 + 1;
        const QRect harry = spiel.IHarry->geometry().adjusted(-harryReach, -harryReach, harryReach, harryReach);
        const QRect oma = spiel.IOma->geometry().adjusted(-5 * (kTicks / 9 + 1), 0, 0, 0);
        const QRect omaRest(QPoint(608, 352), QSize(30, 30));
        const QRect auto1Rest(QPoint(608, 392), QSize(30, 20));
        for (const QRect& figure : {harry, oma, omaRest, auto1Rest})
            if (player.intersects(figure))
                return false;
        const QRect lane1(QPoint(0, 392), QSize(640, 20));
        const QRect lane2(QPoint(0, 424), QSize(640, 20));
        // The first car counts hidden too, on its way off the field's left edge; from its resting place it
        // sets off when the cars' counter comes round to 10.
        const int auto1 = spiel.IHarrysAuto->left();
        const int takt = OmaHarryMotion->GetAuto_Takt();
        const bool auto1OnTheWay = auto1 > -30 && (auto1 < 608 || takt <= 10 || takt >= 500 - kTicks);
        const bool auto2OnTheWay = spiel.IHarrysAuto2->visible() || spiel.IHarrysAuto->left() <= -800 + 2 * kTicks;
        return !(auto1OnTheWay && player.intersects(lane1)) && !(auto2OnTheWay && player.intersects(lane2));
    }

    void plan()
    {
        TFSpiel& spiel = *spiel_;
        if (spiel.Im_Auto)
            plan_ = keysToFreeSlot(spiel);
        else if (hiding_)
            plan_ = kVersteck.contains(spiel.IPlayer->geometry().topLeft()) ? std::vector<int>{}
                                                                            : keysInto(spiel, kVersteck);
        else
            plan_ = keysToExit(spiel);
    }

    void noteProgress()
    {
        TFSpiel& spiel = *spiel_;
        if (spiel.Level > lastLevel_) {
            levelTicks_ = 0;
            figures_.levelsDone += spiel.Level - lastLevel_;
            lastLevel_ = spiel.Level;
            figures_.highestLevel = std::max(figures_.highestLevel, spiel.Level);
        }
        const bool onFoot = !spiel.Im_Auto && spiel.IPlayer->visible();
        if (onFoot && !onFoot_)
            ++figures_.carsParked;
        onFoot_ = onFoot;
    }

    // The highscore window is open: type a drawn name into the field shown, as keys, and press OK.
    void answerHighscores()
    {
        TFHighscore& table = *Highscore;
        // The clock starts again at 3 : 00 when it runs out, so the time is told by the ticks of the level.
        const bool byTime = levelTicks_ + 1 >= kTicksProLevel; // this tick is the level's last
        ++(byTime ? figures_.byTime : figures_.byHit);
        const int rank = expected_.enter(spiel_->Level, Punkte->GetStand());
        if (rank != table.Neuer_Platz)
            fail("the new result went to another rank than expected", figures_.ticks);
        if (rank == 0)
            return;
        const QString name = kNamen[between(0, std::size(kNamen) - 1)];
        QLineEdit& edit = tk::qtWidget(table.NameEdit(rank));
        for (const QChar c : name) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&edit, &press);
        }
        expected_.name(rank, edit.text());
        table.BOK->click();
        saved_ = true;
    }

    void checkFile()
    {
        if (!saved_)
            return;
        saved_ = false;
        QFile file(QStringLiteral("highscores.dat"));
        if (!file.open(QIODevice::ReadOnly))
            fail("highscores.dat cannot be read after a save", figures_.ticks);
        if (file.readAll() != expected_.bytes())
            fail("highscores.dat does not hold the expected table after a save", figures_.ticks);
        ++figures_.saves;
    }

    long ticks_;
    std::mt19937 draw_;
    WorkDir dir_;
    AnsweringHost host_;
    std::unique_ptr<TFSpiel> spiel_;
    ExpectedTable expected_;
    Figures figures_;
    std::vector<int> plan_;
    int wait_ = 0;
    int waited_ = 0; // ticks spent waiting for a figure to pass
    long searchAgainAt_ = 0;
    bool hiding_ = false;
    bool saved_ = false;
    int lastLevel_ = 1;
    long levelTicks_ = 0; // ticks of the level under way
    bool onFoot_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The suite runs the default; a long soak sets SPIEL_SOAK_TICKS (make soak) or passes --ticks.
    long ticks =
        qEnvironmentVariableIsSet("SPIEL_SOAK_TICKS") ? qEnvironmentVariable("SPIEL_SOAK_TICKS").toLong() : 100000;
    std::uint32_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--ticks")
            ticks = std::strtol(argv[i + 1], nullptr, 10);
        else if (option == "--seed")
            seed = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        else {
            std::fprintf(stderr, "usage: spiel_soak [--ticks N] [--seed S]\n");
            return 2;
        }
    }
    return Soak(ticks, seed).run();
}
