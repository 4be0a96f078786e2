// The whole game in the real window under the offscreen platform: start, a level played through,
// the next car, game over by a hit and by the end of the time, a result entered and saved, and a second
// game window beside the live one.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Player.h"
#include "support/Frames.h"
#include "support/WorkDir.h"
#include "toolkit/WidgetAccess.h"

#include "lot/ULevelGen.h"
#include "movers/UAutomotion.h"
#include "movers/UHarryMotion.h"
#include "movers/UPlayermotion.h"
#include "random/Random.h"
#include "scores/UFHighscore.h"
#include "scores/UPunkte.h"
#include "scores/UStatusLeiste.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTimer>
#include <QWidget>
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace {

QImage bitmap(const QString& path) { return QImageReader(path, "bmp").read().convertToFormat(QImage::Format_RGB32); }

int freeSlots(const TFSpiel& spiel)
{
    int free = 0;
    for (int k = kFirstSlot; k <= kLastSlot; ++k)
        free += spiel.Image.slot(k).visible() ? 0 : 1;
    return free;
}

// A game in a fresh working directory with the picture files, its random sequence pinned.
class Game : public ::testing::Test {
protected:
    explicit Game(std::uint32_t seed = 1234) : pin(seed) {}

    rng::ScopedSeedPin pin; // before the game window, whose creation draws from the sequence
    WorkDir dir;
    AnsweringHost host;
    std::unique_ptr<TFSpiel> spiel = std::make_unique<TFSpiel>();
};

TEST_F(Game, StartsWithTheCarAtTheStartFacingRightAndOneFreeSlot)
{
    EXPECT_TRUE(host.errors.empty());
    EXPECT_EQ(spiel->IAuto->geometry(), QRect(12, 418, 30, 30));
    EXPECT_TRUE(spiel->IAuto->visible());
    EXPECT_EQ(spiel->IAuto->picture().convertToFormat(QImage::Format_RGB32),
              bitmap(QStringLiteral("Autos und Figuren/R_audi.bmp")));
    EXPECT_EQ(spiel->Richtung, 'R');
    EXPECT_TRUE(spiel->Im_Auto);
    EXPECT_FALSE(spiel->IPlayer->visible());
    EXPECT_EQ(spiel->IPlayer->geometry().topLeft(), QPoint(8, 352));
    EXPECT_FALSE(spiel->IHarrysAuto2->visible());
    EXPECT_EQ(spiel->IHarrysAuto2->geometry().topLeft(), QPoint(-30, 424));
    EXPECT_EQ(spiel->IHarrysAuto->geometry().topLeft(), QPoint(608, 392));
    EXPECT_EQ(spiel->IOma->geometry().topLeft(), QPoint(608, 352));
    EXPECT_EQ(spiel->IHarry->geometry().topLeft(), QPoint(496, 112)); // until the first tick
    EXPECT_EQ(freeSlots(*spiel), 1);
    EXPECT_EQ(spiel->LLevel->text(), QStringLiteral("1"));
    EXPECT_EQ(spiel->LLeben->text(), QStringLiteral("1"));
    EXPECT_EQ(spiel->LPunkte->text(), QStringLiteral("0"));
    EXPECT_FALSE(spiel->IGameOver->hasPicture());
    EXPECT_EQ(spiel->Timer1.interval(), 5);
    EXPECT_EQ(spiel->Tempo, 5);
    EXPECT_EQ(spiel->Autos_offen, 1);

    tick(*spiel, 1);
    EXPECT_EQ(spiel->IHarry->geometry().topLeft(), QPoint(576, 80));
    EXPECT_EQ(spiel->LZeit->text(), QStringLiteral("3 : 00"));
}

// The window's caption and the panel's fixed texts and places, as the game's rules give them (written out
// here as the test's own oracle, not taken from the window's description).
TEST_F(Game, ThePanelShowsItsFixedTextsAtTheirPlaces)
{
    EXPECT_EQ(spiel->caption(), QStringLiteral("Spiel"));
    struct Case {
        tk::Label* label;
        int left, top;
        const char* text;
    };
    const Case cases[] = {
        {spiel->LLeben1, 651, 24, "Credits:"}, {spiel->LLeveltext, 651, 56, "Level:"},
        {spiel->LScore, 651, 80, "Score:"},    {spiel->LLeben, 704, 24, "1"},
        {spiel->LLevel, 704, 56, "1"},         {spiel->LPunkte, 704, 80, "0"},
        {spiel->LZeit, 704, 104, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.label->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(c.label->left(), c.left);
        EXPECT_EQ(c.label->top(), c.top);
        EXPECT_TRUE(c.label->visible());
    }
}

TEST_F(Game, ArrowKeysTurnAndDriveTheCarAndTheDownArrowDoesNothing)
{
    press(*spiel, kUp, 3);
    EXPECT_EQ(spiel->IAuto->geometry().topLeft(), QPoint(27, 418));
    press(*spiel, kDown);
    press(*spiel, 'A');
    EXPECT_EQ(spiel->IAuto->geometry().topLeft(), QPoint(27, 418));
    spiel->keyDown(kUp, tk::ShiftState{.shift = true, .ctrl = true, .alt = true}); // modifiers are ignored
    EXPECT_EQ(spiel->IAuto->geometry().topLeft(), QPoint(32, 418));
    press(*spiel, kLeft); // back to the place the rest of this test expects
    press(*spiel, kLeft);
    press(*spiel, kUp);
    press(*spiel, kRight);
    press(*spiel, kRight);
    EXPECT_EQ(spiel->IAuto->geometry().topLeft(), QPoint(27, 418));
    press(*spiel, kLeft); // facing up
    EXPECT_EQ(spiel->Richtung, 'O');
    EXPECT_EQ(spiel->IAuto->picture().convertToFormat(QImage::Format_RGB32),
              bitmap(QStringLiteral("Autos und Figuren/O_audi.bmp")));
    press(*spiel, kLeft);
    EXPECT_EQ(spiel->Richtung, 'L');
    press(*spiel, kUp, 10); // the frame stops the car at x 2
    EXPECT_EQ(spiel->IAuto->left(), 2);
    EXPECT_EQ(Automotion->GetX(), 2);
    press(*spiel, kRight); // a turn moves nothing, also against the frame
    EXPECT_EQ(spiel->Richtung, 'O');
    EXPECT_EQ(spiel->IAuto->geometry().topLeft(), QPoint(2, 418));
}

TEST_F(Game, AWholeFirstLevelLeadsToLevelTwoWithTheTimeBonus)
{
    tick(*spiel, 5 * 101); // 2 : 55 on the clock, nobody near the car yet
    ASSERT_EQ(spiel->LZeit->text(), QStringLiteral("2 : 55"));

    ASSERT_TRUE(driveToFreeSlot(*spiel));
    EXPECT_FALSE(spiel->Im_Auto);
    EXPECT_FALSE(spiel->IAuto->visible());
    EXPECT_TRUE(spiel->IPlayer->visible());
    EXPECT_EQ(spiel->IPlayer->geometry().topLeft(), spiel->IAuto->geometry().topLeft());
    EXPECT_EQ(freeSlots(*spiel), 0);
    EXPECT_EQ(spiel->LPunkte->text(), QStringLiteral("10"));

    int bonusSeenInBox = -1;
    host.duringInformation = [&] {
        EXPECT_EQ(spiel->Timer1.interval(), 0);
        bonusSeenInBox = StatusLeiste->GetMinuten() * 60 + StatusLeiste->GetSekunden();
    };
    ASSERT_TRUE(walkToExit(*spiel));
    EXPECT_EQ(host.informations, (std::vector<QString>{QStringLiteral("Dieses Level ist geschafft")}));
    EXPECT_EQ(bonusSeenInBox, 175);

    EXPECT_EQ(spiel->Level, 2);
    EXPECT_EQ(spiel->Autos_pro_Level, 2);
    EXPECT_EQ(spiel->Autos_offen, 2);
    EXPECT_EQ(spiel->Punktestand, 185);
    EXPECT_EQ(spiel->LPunkte->text(), QStringLiteral("185"));
    EXPECT_EQ(spiel->LLevel->text(), QStringLiteral("2"));
    EXPECT_EQ(freeSlots(*spiel), 2);
    EXPECT_TRUE(spiel->Im_Auto);
    EXPECT_EQ(spiel->IAuto->geometry().topLeft(), QPoint(12, 418));
    EXPECT_FALSE(spiel->IPlayer->visible());
    EXPECT_EQ(spiel->Timer1.interval(), 5);
    EXPECT_TRUE(host.errors.empty());
}

// Closing the game window while the level-done box is open ends the program: no next level is set up, no
// bonus is added and the timer stays stopped.
TEST_F(Game, ClosingTheWindowDuringTheLevelDoneBoxSetsUpNoNextLevel)
{
    showGame(*spiel);
    ASSERT_TRUE(driveToFreeSlot(*spiel));
    host.duringInformation = [&] { spiel->close(); };
    ASSERT_TRUE(walkToExit(*spiel));
    ASSERT_EQ(host.informations.size(), 1u);
    EXPECT_TRUE(tk::programEnding());
    EXPECT_EQ(spiel->Level, 1);
    EXPECT_EQ(spiel->Punktestand, 0);
    EXPECT_EQ(spiel->LLevel->text(), QStringLiteral("1"));
    EXPECT_EQ(spiel->LPunkte->text(), QStringLiteral("10"));
    EXPECT_EQ(spiel->Timer1.interval(), 0);
}

TEST_F(Game, TheSecondCarOfALevelStartsAgainOnTheSameLot)
{
    ASSERT_TRUE(driveToFreeSlot(*spiel));
    ASSERT_TRUE(walkToExit(*spiel)); // level 2, two cars
    ASSERT_EQ(spiel->Level, 2);

    ASSERT_TRUE(driveToFreeSlot(*spiel));
    EXPECT_EQ(freeSlots(*spiel), 1);
    std::vector<bool> lot;
    for (int k = kFirstSlot; k <= kLastSlot; ++k)
        lot.push_back(spiel->Image.slot(k).visible());
    ASSERT_TRUE(walkToExit(*spiel));

    EXPECT_EQ(host.informations.size(), 1u); // only level 1's box
    EXPECT_EQ(spiel->Autos_offen, 1);
    EXPECT_TRUE(spiel->Im_Auto);
    EXPECT_EQ(spiel->IAuto->geometry().topLeft(), QPoint(12, 418));
    EXPECT_EQ(spiel->Richtung, 'R');
    EXPECT_FALSE(spiel->IPlayer->visible());
    EXPECT_EQ(spiel->LPunkte->text(), QStringLiteral("200")); // 10 + 180 + 10
    for (int k = kFirstSlot; k <= kLastSlot; ++k)
        EXPECT_EQ(spiel->Image.slot(k).visible(), lot[static_cast<std::size_t>(k - kFirstSlot)]) << k;
}

TEST_F(Game, HarrysSecondCarEndsTheGameOfAPlayerWhoStaysAtTheStart)
{
    int ticks = 0;
    while (spiel->Timer1.interval() != 0 && ticks < 2000) {
        tick(*spiel, 1);
        ++ticks;
    }
    EXPECT_GT(ticks, 712);
    EXPECT_LT(ticks, 730);
    EXPECT_TRUE(spiel->IHarrysAuto2->visible());
    EXPECT_EQ(host.modals, 1);
    EXPECT_TRUE(spiel->IGameOver->hasPicture());
    EXPECT_EQ(spiel->IGameOver->picture().convertToFormat(QImage::Format_RGB32),
              bitmap(QStringLiteral("GameOver.bmp")));
    EXPECT_EQ(spiel->LLeben->text(), QStringLiteral("1"));

    // Nothing moves after the game over, but the keys still drive the covered car.
    const QRect harry = spiel->IHarry->geometry();
    tick(*spiel, 0);
    EXPECT_EQ(spiel->IHarry->geometry(), harry);
    press(*spiel, kLeft);
    press(*spiel, kUp);
    EXPECT_EQ(spiel->IAuto->geometry().topLeft(), QPoint(12, 413));
}

// The game-over picture is on the screen in the frame after the game ended, while the highscore window is open.
TEST_F(Game, TheGameOverPictureShowsInTheNextFrame)
{
    PaintWatch watch(*spiel);
    spiel->show();
    ASSERT_TRUE(watch.waitForNext());
    QImage shown;
    host.duringModal = [&](tk::Window&) {
        ASSERT_TRUE(watch.waitForNext());
        shown = onScreen(*spiel);
    };
    // Each tick is followed by the rest of its turn of the event loop, where a paint it made due is handled.
    for (int ticks = 0; spiel->Timer1.interval() != 0 && ticks < 2000; ++ticks) {
        tick(*spiel, 1);
        QCoreApplication::sendPostedEvents();
    }
    ASSERT_EQ(host.modals, 1);
    // The picture lies at 0, -9 and reaches past the window's right and bottom edges.
    const QImage picture = bitmap(QStringLiteral("GameOver.bmp"));
    const QRect seen(0, 0, std::min(tk::qtWidget(*spiel).width(), picture.width()),
                     std::min(tk::qtWidget(*spiel).height(), picture.height() - 9));
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.copy(seen), picture.copy(seen.translated(0, 9)));
}

// Parks the level's car, then walks the driver into the zebra crossing: below the rows Harry chases in,
// above Oma's pavement and the road, so nobody can reach him there.
void hideInTheHedge(TFSpiel& spiel)
{
    ASSERT_TRUE(driveToFreeSlot(spiel));
    ASSERT_TRUE(walkInto(spiel, QRect(QPoint(136, 310), QPoint(146, 330))));
}

TEST_F(Game, TheEndOfTheTimeEndsTheGameOnceAndTheTypedNameIsSaved)
{
    hideInTheHedge(*spiel);
    int ticks = 0;
    host.duringModal = [&](tk::Window&) {
        TFHighscore& table = *Highscore;
        ASSERT_TRUE(table.E1Name->visible());
        ASSERT_TRUE(table.BOK->visible());
        table.E1Name->setText(QStringLiteral("Anna"));
        table.BOK->click();
    };
    while (spiel->Timer1.interval() != 0 && ticks < 20000) {
        tick(*spiel, 1);
        ++ticks;
    }
    EXPECT_EQ(ticks, 181 * 101);
    EXPECT_EQ(host.modals, 1);
    EXPECT_EQ(Highscore->Eintraege[0].Name, "Anna");
    EXPECT_EQ(Highscore->Eintraege[0].Level, 1);
    EXPECT_EQ(Highscore->Eintraege[0].Score, 10);

    QFile file(QStringLiteral("highscores.dat"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 320);
    EXPECT_EQ(bytes.left(5), QByteArray("\x04"
                                        "Anna"));
    EXPECT_EQ(static_cast<int>(bytes[28]), 10);

    // The next level's window reads the saved table.
    TFHighscore again(spiel.get());
    EXPECT_EQ(again.L1Name->text(), QStringLiteral("Anna"));
}

TEST_F(Game, AHitInTheTickWhoseTimeRanOutEndsTheGameOnlyOnce)
{
    hideInTheHedge(*spiel);
    tick(*spiel, 181 * 101 - 1);
    ASSERT_EQ(spiel->Timer1.interval(), 5);
    // The driver stands on Harry on the very tick the clock runs out.
    Playermotion->Aussteigen(HarryMotion->GetX(), HarryMotion->GetY());
    tick(*spiel, 1);
    EXPECT_EQ(host.modals, 1);
    EXPECT_EQ(spiel->Timer1.interval(), 0);
    EXPECT_EQ(Highscore->Eintraege[1].Score, 0); // entered once, not twice
}

TEST_F(Game, AHitAloneEndsTheGameOnce)
{
    hideInTheHedge(*spiel);
    tick(*spiel, 50);
    Playermotion->Aussteigen(HarryMotion->GetX(), HarryMotion->GetY());
    tick(*spiel, 1);
    EXPECT_EQ(host.modals, 1);
    EXPECT_EQ(spiel->Timer1.interval(), 0);
    EXPECT_EQ(Highscore->Eintraege[0].Score, 10);
}

// A picture that fails in the first set-up costs the player nothing: its box waits until the game window is
// shown and stands over it, and nothing moves (no tick, neither Harry nor his cars nor the clock, no game
// over) while it is open, however long; the play begins when it is confirmed. The set-up still makes every
// object and puts the car in play, and keys and ticks then play the game.
TEST(GameSetUp, APictureThatFailsInTheFirstSetUpStopsNothingButThePlayUntilItsBoxIsConfirmed)
{
    struct Case {
        const char* file;
        int seed; // a lot of this seed shows the picture, where it is one of the lot's
    };
    for (const Case c : {Case{"Autos und Figuren/R_audi.bmp", 1234}, Case{"Autos und Figuren/U_ferrari.bmp", 99}}) {
        SCOPED_TRACE(c.file);
        WorkDir dir;
        ASSERT_TRUE(QFile::remove(QString::fromLatin1(c.file)));
        AnsweringHost host;
        const rng::ScopedSeedPin pin(static_cast<std::uint32_t>(c.seed));
        TFSpiel spiel;
        EXPECT_TRUE(host.errors.empty()) << "a box before the window is shown";
        host.duringError = [&] {
            EXPECT_TRUE(spiel.isVisible());
            EXPECT_FALSE(spiel.Timer1.running());
            const QPoint harry = spiel.IHarry->geometry().topLeft();
            const QString zeit = spiel.LZeit->text();
            QEventLoop offen; // the box left open for a while, the event loop running
            QTimer::singleShot(300, &offen, &QEventLoop::quit);
            offen.exec();
            EXPECT_EQ(spiel.IHarry->geometry().topLeft(), harry);
            EXPECT_EQ(spiel.IHarrysAuto2->geometry().topLeft(), QPoint(-30, 424));
            EXPECT_EQ(spiel.LZeit->text(), zeit);
            EXPECT_EQ(host.modals, 0);
        };
        spiel.show();
        QEventLoop danach; // the turns of the event loop after the show
        QTimer::singleShot(50, &danach, &QEventLoop::quit);
        danach.exec();
        host.duringError = nullptr;

        ASSERT_EQ(host.errors.size(), 1u);
        EXPECT_NE(host.errors[0].indexOf(QFileInfo(QString::fromLatin1(c.file)).fileName()), -1)
            << host.errors[0].toStdString();
        EXPECT_TRUE(spiel.Timer1.running());
        EXPECT_EQ(spiel.Timer1.interval(), 5);
        EXPECT_TRUE(spiel.Bereit());
        EXPECT_TRUE(spiel.Im_Auto);
        EXPECT_GE(freeSlots(spiel), 1);
        tick(spiel, 100);
        press(spiel, kUp, 5);
        EXPECT_EQ(host.errors.size(), 1u);
        EXPECT_EQ(spiel.IAuto->geometry().topLeft(), QPoint(37, 418));
        spiel.Timer1.setInterval(0);
    }
}

// Where the module-level references lead, nullptr for an empty one.
std::array<const void*, 9> levelObjects()
{
    const auto at = [](const auto& reference) -> const void* { return reference ? &*reference : nullptr; };
    return {at(Automotion),   at(HarryMotion), at(OmaHarryMotion), at(LevelGen),    at(Kollision),
            at(StatusLeiste), at(Punkte),      at(Highscore),      at(Playermotion)};
}

// A second game window (a harness may build one) is the live one; the first going away frees only its own
// objects, and the live window plays on. The live window going clears every reference.
TEST(GameWindows, DestroyingAnOlderWindowLeavesTheLiveOnePlaying)
{
    WorkDir dir;
    AnsweringHost host;
    const rng::ScopedSeedPin pin(1234);
    auto first = std::make_unique<TFSpiel>();
    auto second = std::make_unique<TFSpiel>();
    ASSERT_EQ(FSpiel, second.get());
    const std::array<const void*, 9> live = levelObjects();
    first.reset();
    EXPECT_EQ(FSpiel, second.get());
    EXPECT_EQ(levelObjects(), live);

    press(*second, kUp, 3);
    EXPECT_EQ(second->IAuto->geometry().topLeft(), QPoint(27, 418));
    tick(*second, 10);
    ASSERT_TRUE(driveToFreeSlot(*second));
    EXPECT_FALSE(second->Im_Auto);
    EXPECT_EQ(Punkte->GetStand(), 10);

    second.reset();
    EXPECT_EQ(FSpiel, nullptr);
    EXPECT_EQ(levelObjects(), (std::array<const void*, 9>{}));
}

} // namespace
