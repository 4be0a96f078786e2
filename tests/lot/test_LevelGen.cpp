// Tests of TLevelGen: models by row, free slots from the shared random sequence, pictures and visibility.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lot/ULevelGen.h"

#include "LotWindow.h"
#include "random/Random.h"
#include "support/WorkDir.h"
#include "toolkit/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

// The models written out again on purpose: the oracle the generator's picture paths are checked against.
constexpr std::array<const char*, 6> kModelNames{"audi",      "bertone_bella",    "ferrari",
                                                 "mazda_rx7", "mercedes_a-class", "vw_beetle"};

// The row letter from the slot numbers alone: top row 2..15, middle row 16..25, right column 26..29.
char rowLetter(int k) { return k <= 15 ? 'O' : k <= 25 ? 'U' : 'R'; }
int rowIndex(int k) { return k <= 15 ? 0 : k <= 25 ? 1 : 2; }

// What a lot built from a seed must hold, replayed from the same seed: each slot's model draw (0..5),
// the free slots, and the draw that comes after the lot's last one.
struct Replay {
    std::array<int, kLastSlot + 1> draw{};
    std::set<int> free;
    int nextDraw = 0;

    QString file(int k) const
    {
        return QStringLiteral("Autos und Figuren/%1_%2.bmp")
            .arg(QChar::fromLatin1(rowLetter(k)), QLatin1String(kModelNames[static_cast<std::size_t>(draw[k])]));
    }
};

Replay replay(std::uint32_t seed, int anzahl)
{
    Replay r;
    rng::seedRandom(seed);
    for (int k = kFirstSlot; k <= kLastSlot; ++k)
        r.draw[static_cast<std::size_t>(k)] = rng::random(6);
    std::vector<int> eligible;
    for (int k = kFirstSlot; k <= kLastSlot; ++k)
        eligible.push_back(k);
    for (int i = 0; i < anzahl && !eligible.empty(); ++i) {
        const auto index = static_cast<std::ptrdiff_t>(rng::random(static_cast<int>(eligible.size())));
        r.free.insert(eligible[static_cast<std::size_t>(index)]);
        eligible.erase(eligible.begin() + index);
    }
    r.nextDraw = rng::random(1000);
    return r;
}

// A fixed seed gives the replayed models and free slots; each slot's sprite shows its model's picture,
// sized by it, and is hidden exactly when free; the lot takes exactly its draws from the sequence.
TEST(LevelGen, FixedSeedGivesTheReplayedLot)
{
    struct Case {
        std::uint32_t seed;
        int anzahl;
        std::size_t freeSlots;
    };
    const Case cases[] = {{11, -3, 0},  {12, 0, 0},   {13, 1, 1},   {14, 2, 2},  {15, 7, 7},
                          {16, 27, 27}, {17, 28, 28}, {18, 29, 28}, {19, 40, 28}};
    WorkDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", Anzahl " << c.anzahl);
        const Replay expected = replay(c.seed, c.anzahl);
        ASSERT_EQ(expected.free.size(), c.freeSlots);

        LotWindow lot;
        rng::seedRandom(c.seed);
        const TLevelGen gen(lot.platzbilder, c.anzahl);
        EXPECT_EQ(rng::random(1000), expected.nextDraw);

        for (int k = kFirstSlot; k <= kLastSlot; ++k) {
            SCOPED_TRACE(testing::Message() << "slot " << k);
            const bool free = expected.free.count(k) == 1;
            EXPECT_EQ(gen.GetModell(k), 1 + 6 * rowIndex(k) + expected.draw[static_cast<std::size_t>(k)]);
            EXPECT_EQ(gen.Dateiname(k), expected.file(k));
            EXPECT_EQ(gen.Frei(k), free ? 1 : 0);

            const tk::Sprite& sprite = lot.slot(k);
            EXPECT_EQ(sprite.visible(), !free);
            ASSERT_TRUE(sprite.hasPicture());
            EXPECT_EQ(sprite.picture(), QImage(expected.file(k)));
            EXPECT_EQ(sprite.width(), sprite.picture().width());
            EXPECT_EQ(sprite.height(), sprite.picture().height());
        }
    }
}

// Over many seeds the models stay in their rows: the top row only O pictures (models 1..6), the middle
// row only U (7..12), the right column only R (13..18), and every model turns up in every row.
TEST(LevelGen, ModelsMatchTheirRows)
{
    WorkDir dir;
    LotWindow lot;
    std::array<std::set<int>, 3> seen;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        rng::seedRandom(seed);
        const TLevelGen gen(lot.platzbilder, 3);
        for (int k = kFirstSlot; k <= kLastSlot; ++k) {
            const int row = rowIndex(k);
            const int model = gen.GetModell(k);
            EXPECT_GE(model, 1 + 6 * row) << "slot " << k;
            EXPECT_LE(model, 6 + 6 * row) << "slot " << k;
            const QString prefix = QStringLiteral("Autos und Figuren/%1_").arg(QLatin1Char(rowLetter(k)));
            EXPECT_TRUE(gen.Dateiname(k).startsWith(prefix)) << "slot " << k << ": " << gen.Dateiname(k).toStdString();
            seen[static_cast<std::size_t>(row)].insert(model);
        }
    }
    for (const auto& models : seen)
        EXPECT_EQ(models.size(), 6u);
}

// With one car the free slot is slot 2 + the draw with n = 28 that follows the 28 model draws.
TEST(LevelGen, OneCarFreesSlotTwoPlusTheFirstFreeDraw)
{
    WorkDir dir;
    for (std::uint32_t seed : {3u, 30u, 300u, 3000u}) {
        rng::seedRandom(seed);
        for (int i = 0; i < kSlotCount; ++i)
            rng::random(6);
        const int expected = kFirstSlot + rng::random(28);

        LotWindow lot;
        rng::seedRandom(seed);
        const TLevelGen gen(lot.platzbilder, 1);
        for (int k = kFirstSlot; k <= kLastSlot; ++k) {
            EXPECT_EQ(gen.Frei(k), k == expected ? 1 : 0) << "seed " << seed << ", slot " << k;
            EXPECT_EQ(lot.slot(k).visible(), k != expected) << "seed " << seed << ", slot " << k;
        }
    }
}

// The visibility of the previous level does not carry over: with no free slot every sprite is shown,
// with 28 every sprite is hidden, whatever they were before; free slots still get their picture.
TEST(LevelGen, VisibilityIsSetAfreshForEverySlot)
{
    WorkDir dir;
    for (const bool shownBefore : {false, true}) {
        LotWindow lot;
        lot.showAllSlots(shownBefore);
        rng::seedRandom(5);
        const TLevelGen none(lot.platzbilder, 0);
        for (int k = kFirstSlot; k <= kLastSlot; ++k)
            EXPECT_TRUE(lot.slot(k).visible()) << "slot " << k;

        const TLevelGen all(lot.platzbilder, 28);
        for (int k = kFirstSlot; k <= kLastSlot; ++k) {
            EXPECT_FALSE(lot.slot(k).visible()) << "slot " << k;
            EXPECT_EQ(lot.slot(k).picture(), QImage(all.Dateiname(k))) << "slot " << k;
        }
    }
}

// A missing or unreadable picture stops the construction with tk::Error naming the file. A slot is taken
// only once its picture is loaded: the slots before the failing one are shown exactly where occupied, with
// their pictures; it and the later ones are free (hidden, whatever they were before) and have no picture.
// So the lot never has fewer free slots than asked for.
TEST(LevelGen, UnloadablePictureStopsWithTheErrorAndLeavesTheRestFree)
{
    struct Case {
        const char* what;
        int failingSlot;
        bool corrupt; // the file is there but holds no bitmap
    };
    const Case cases[] = {
        {"missing, top row", 2, false}, {"missing, middle row", 16, false}, {"unreadable, right column", 26, true}};
    constexpr std::uint32_t seed = 77;
    constexpr int anzahl = 4;
    const Replay expected = replay(seed, anzahl);

    for (const Case& c : cases) {
        for (const bool shownBefore : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (shownBefore ? ", slots shown before" : ", hidden before"));
            WorkDir dir;
            // The failing slot is the first one whose file is spoilt: earlier rows use other letters, and
            // the failing slot is the first of its row.
            const QString spoilt = expected.file(c.failingSlot);
            ASSERT_TRUE(QFile::remove(spoilt));
            if (c.corrupt) {
                QFile file(spoilt);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("not a bitmap");
            }

            LotWindow lot;
            lot.showAllSlots(shownBefore);
            rng::seedRandom(seed);
            try {
                const TLevelGen gen(lot.platzbilder, anzahl);
                ADD_FAILURE() << "no error";
            } catch (const tk::Error& error) {
                EXPECT_NE(std::string(error.what()).find(QFileInfo(spoilt).fileName().toStdString()), std::string::npos)
                    << error.what();
            }
            int free = 0;
            for (int k = kFirstSlot; k <= kLastSlot; ++k) {
                SCOPED_TRACE(testing::Message() << "slot " << k);
                free += lot.slot(k).visible() ? 0 : 1;
                if (k < c.failingSlot) {
                    EXPECT_EQ(lot.slot(k).visible(), expected.free.count(k) == 0);
                    EXPECT_EQ(lot.slot(k).picture(), QImage(expected.file(k)));
                } else {
                    EXPECT_FALSE(lot.slot(k).visible());
                    EXPECT_FALSE(lot.slot(k).hasPicture());
                }
            }
            EXPECT_GE(free, anzahl);
        }
    }
}

// Without any picture files the first load, slot 2's, fails and names its file.
TEST(LevelGen, NoPictureFilesNamesSlotTwosFile)
{
    WorkDir dir(false);
    const Replay expected = replay(8, 1);
    LotWindow lot;
    rng::seedRandom(8);
    try {
        const TLevelGen gen(lot.platzbilder, 1);
        ADD_FAILURE() << "no error";
    } catch (const tk::Error& error) {
        const std::string name = QFileInfo(expected.file(2)).fileName().toStdString();
        EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
    }
}

} // namespace
