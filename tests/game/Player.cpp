// A test player for the real game window: finds a way with the game's own movers, then presses the keys.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Player.h"

#include "movers/UAutomotion.h"
#include "movers/UPlayermotion.h"

#include <QTimer>
#include <cstdlib>
#include <memory>
#include <queue>

void AnsweringHost::information(tk::Window&, const QString& text)
{
    informations.push_back(text);
    if (duringInformation)
        duringInformation();
}

void AnsweringHost::modal(tk::Window& window)
{
    ++modals;
    if (duringModal)
        duringModal(window);
}

void press(TFSpiel& spiel, int key, int times)
{
    for (int i = 0; i < times; ++i)
        spiel.keyDown(key);
}

bool pressAll(TFSpiel& spiel, const std::vector<int>& keys)
{
    for (int key : keys)
        spiel.keyDown(key);
    return !keys.empty();
}

void showGame(TFSpiel& spiel)
{
    // What the next turn of the event loop would run, run now: the loop would deliver real ticks as well.
    spiel.show();
    if (spiel.onShown)
        spiel.onShown();
}

void tick(TFSpiel& spiel, int n)
{
    for (int i = 0; i < n; ++i)
        spiel.Timer1.fire();
}

namespace {

struct Place {
    int x;
    int y;
    auto operator<=>(const Place&) const = default;
};

// Breadth-first search over places one step apart; step(from, d) gives the place after direction d, or
// nothing when the step is refused. Returns the directions from start to the first goal place. Places
// are kept in a flat grid around the field (a search runs often in the soak, under the sanitizers too).
template <class Step, class Goal>
std::vector<int> shortestWay(Place start, Step step, Goal goal)
{
    constexpr int kMargin = 100;
    constexpr int kWidth = 640 + 2 * kMargin;
    constexpr int kHeight = 480 + 2 * kMargin;
    auto cell = [](Place p) -> int {
        const int x = p.x + kMargin;
        const int y = p.y + kMargin;
        return x < 0 || y < 0 || x >= kWidth || y >= kHeight ? -1 : y * kWidth + x;
    };
    // Per place: 4 * (the place before + 1) + the direction taken from it; 0 while not reached.
    const std::unique_ptr<int[]> cameFrom(new int[std::size_t{kWidth} * kHeight]());
    const int startCell = cell(start);
    if (startCell < 0)
        return {};
    std::queue<Place> open;
    open.push(start);
    cameFrom[startCell] = 4 * (startCell + 1);
    while (!open.empty()) {
        const Place here = open.front();
        open.pop();
        for (int d = 0; d < 4; ++d) {
            const std::optional<Place> next = step(here, d);
            const int nextCell = next ? cell(*next) : -1;
            if (nextCell < 0 || cameFrom[nextCell] != 0)
                continue;
            cameFrom[nextCell] = 4 * (cell(here) + 1) + d;
            if (goal(*next)) {
                std::vector<int> way;
                for (int c = nextCell; c != startCell; c = cameFrom[c] / 4 - 1)
                    way.push_back(cameFrom[c] % 4);
                return {way.rbegin(), way.rend()};
            }
            open.push(*next);
        }
    }
    return {};
}

// The car's headings in clockwise order, as the right arrow turns them.
constexpr char kClockwise[] = {'O', 'R', 'U', 'L'};

int clockwiseIndex(char heading)
{
    for (int i = 0; i < 4; ++i)
        if (kClockwise[i] == heading)
            return i;
    return -1;
}

// Which slot the car's target point reaches, as the parking test sees it: -1 none.
int slotNear(const TFSpiel& spiel, Place p)
{
    for (int k = kFirstSlot; k <= kLastSlot; ++k) {
        const tk::Sprite& s = spiel.Image.slot(k);
        if (std::abs(p.x - s.left()) < 20 && std::abs(p.y - s.top()) < 20)
            return k;
    }
    return -1;
}

} // namespace

std::vector<int> keysToFreeSlot(TFSpiel& spiel)
{
    TAutomotion probe(0, 0, *spiel.ISpielfeld);
    const int step = spiel.Tempo;
    auto move = [&](Place p, int d) -> std::optional<Place> {
        const char heading = kClockwise[d];
        const Place target{p.x
                               + (heading == 'R'   ? step
                                  : heading == 'L' ? -step
                                                   : 0),
                           p.y
                               + (heading == 'U'   ? step
                                  : heading == 'O' ? -step
                                                   : 0)};
        const int k = slotNear(spiel, target);
        if (k >= 0)
            return spiel.Image.slot(k).visible() ? std::nullopt : std::optional(target);
        if (!probe.Weg_frei(heading, p.x, p.y, step))
            return std::nullopt;
        return target;
    };
    auto parks = [&](Place p) {
        const int k = slotNear(spiel, p);
        return k >= 0 && !spiel.Image.slot(k).visible();
    };
    const std::vector<int> way = shortestWay(Place{spiel.IAuto->left(), spiel.IAuto->top()}, move, parks);
    std::vector<int> keys;
    int heading = clockwiseIndex(spiel.Richtung);
    for (int d : way) {
        const int turns = (d - heading + 4) % 4;
        if (turns == 3)
            keys.push_back(kLeft);
        else
            keys.insert(keys.end(), static_cast<std::size_t>(turns), kRight);
        keys.push_back(kUp);
        heading = d;
    }
    return keys;
}

bool driveToFreeSlot(TFSpiel& spiel) { return pressAll(spiel, keysToFreeSlot(spiel)); }

namespace {

constexpr char kWalkLetters[] = {'L', 'U', 'R', 'D'};
constexpr int kWalkKeys[] = {kLeft, kUp, kRight, kDown};

template <class Goal>
std::vector<int> walk(TFSpiel& spiel, Goal goal)
{
    // The probe walks a sprite of its own, so the game's sprites are left alone.
    tk::Window scratch(tk::WindowFrame{{0, 0}, {640, 480}, QStringLiteral("Probe"), {}}, nullptr);
    const tk::ControlSpec controls[] = {{.kind = tk::Kind::Sprite, .name = "walker", .width = 30, .height = 30}};
    scratch.build(controls);
    TPlayermotion probe(0, 0, scratch.find<tk::Sprite>("walker"));
    auto move = [&](Place p, int d) -> std::optional<Place> {
        probe.Aussteigen(p.x, p.y);
        probe.Gehen(kWalkLetters[d], 2);
        const Place next{probe.GetX(), probe.GetY()};
        return next == p ? std::nullopt : std::optional(next);
    };
    std::vector<int> keys;
    for (int d : shortestWay(Place{spiel.IPlayer->left(), spiel.IPlayer->top()}, move, goal))
        keys.push_back(kWalkKeys[d]);
    return keys;
}

} // namespace

std::vector<int> keysInto(TFSpiel& spiel, QRect box)
{
    return walk(spiel, [&](Place p) { return box.contains(p.x, p.y); });
}

std::vector<int> keysToExit(TFSpiel& spiel)
{
    return walk(spiel, [](Place p) { return p.x <= 10 && p.y >= 344 && p.y <= 356; });
}

bool walkInto(TFSpiel& spiel, QRect box) { return pressAll(spiel, keysInto(spiel, box)); }

bool walkToExit(TFSpiel& spiel) { return pressAll(spiel, keysToExit(spiel)); }
