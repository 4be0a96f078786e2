// Micro-benchmarks of picture loading: the 28 slot pictures of a level set-up, in time and in heap held.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Player.h"
#include "support/WorkDir.h"

#include "game/ULevel.h"
#include "lot/ULevelGen.h"
#include "random/Random.h"
#include "toolkit/Sprite.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

constexpr std::uint32_t kSeed = 20240611;

// Bytes the process holds on the heap, mapped blocks (large pictures) included.
double heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

// The slots (transparent sprites) given one shared blank pixel, so that they hold nothing of the files.
void emptySlots(TFSpiel& spiel)
{
    QImage blank(1, 1, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    for (tk::Sprite* slot : spiel.Image.sprites)
        slot->setDrawnPicture(blank);
}

// The lot of one set-up: 27 parked cars read from the files into the slot sprites.
void BM_LotPictures(benchmark::State& state)
{
    rng::pinRandomSeed(kSeed);
    WorkDir work;
    AnsweringHost host;
    TFSpiel spiel;
    std::unique_ptr<TLevelGen> lot; // a lot of the benchmark's own beside the window's
    for (auto _ : state)
        lot = std::make_unique<TLevelGen>(spiel.Image, 1);
    if (!host.errors.empty())
        state.SkipWithError("the set-up reported an error");
}
BENCHMARK(BM_LotPictures)->Unit(benchmark::kMicrosecond);

// The heap that the slot pictures of one lot hold, from empty slots on.
void BM_LotPictureMemory(benchmark::State& state)
{
    rng::pinRandomSeed(kSeed);
    WorkDir work;
    AnsweringHost host;
    TFSpiel spiel;
    std::unique_ptr<TLevelGen> lot; // a lot of the benchmark's own beside the window's
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        lot.reset();
        emptySlots(spiel);
        tk::forgetPictures();
        const double before = heapBytes();
        state.ResumeTiming();
        lot = std::make_unique<TLevelGen>(spiel.Image, 1);
        held = heapBytes() - before;
    }
    state.counters["heap_kb"] = held / 1024;
}
BENCHMARK(BM_LotPictureMemory)->Unit(benchmark::kMicrosecond);

// One picture file shown by all 28 slots: the worst case of a lot of one model.
void BM_OneFileIn28Slots(benchmark::State& state)
{
    WorkDir work;
    AnsweringHost host;
    TFSpiel spiel;
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        emptySlots(spiel);
        tk::forgetPictures();
        const double before = heapBytes();
        state.ResumeTiming();
        for (tk::Sprite* slot : spiel.Image.sprites)
            slot->loadPicture(QStringLiteral("Autos und Figuren/O_audi.bmp"));
        held = heapBytes() - before;
    }
    state.counters["heap_kb"] = held / 1024;
}
BENCHMARK(BM_OneFileIn28Slots)->Unit(benchmark::kMicrosecond);

} // namespace
