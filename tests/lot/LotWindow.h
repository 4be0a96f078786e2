// Test fixture for lot/: a window with the 28 slot sprites at their places and the car and figure sprites.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lot/Slots.h"
#include "toolkit/Window.h"

#include <QSize>
#include <vector>

// Sprite sizes; the defaults are the game's (car, Harry and Oma 30 x 30, Harry's cars 30 x 20).
struct FigureSizes {
    // The width alone sets the reach in TKollision: 30 / 2 - 5 gives a margin of 10, so a target
    // up to 19 pixels from a slot on both axes counts.
    QSize car{30, 30};
    QSize harry{30, 30};
    QSize oma{30, 30};
    QSize harrysAuto{30, 20};
    QSize harrysAuto2{30, 20};
};

// The constructor collects specs for every sprite, builds the window from them, then looks the
// slots up by name to fill platzbilder. Slots come out shown, which means occupied, so a test
// hides those it wants free.
class LotWindow {
public:
    explicit LotWindow(FigureSizes sizes = {})
        : window(tk::WindowFrame{{0, 0}, {640, 480}, QStringLiteral("t")}, nullptr)
    {
        std::vector<tk::ControlSpec> controls;
        controls.reserve(kSlots.size() + 5);
        for (const SlotPlace& place : kSlots)
            controls.push_back({.kind = tk::Kind::Sprite,
                                .name = place.name,
                                .left = place.left,
                                .top = place.top,
                                .width = 33,
                                .height = 33,
                                .look = {.autoSize = true, .transparent = true}});
        // All figures sit at 0,0 because the tests pass positions to Parken and Unfall as numbers.
        // Without autoSize the sprite keeps the requested size, on which the limits depend.
        const auto figure = [&](const char* name, QSize size) {
            controls.push_back({.kind = tk::Kind::Sprite,
                                .name = name,
                                .left = 0,
                                .top = 0,
                                .width = size.width(),
                                .height = size.height(),
                                .look = {.autoSize = false, .transparent = true}});
        };
        figure("IAuto", sizes.car);
        figure("IHarry", sizes.harry);
        figure("IOma", sizes.oma);
        figure("IHarrysAuto", sizes.harrysAuto);
        figure("IHarrysAuto2", sizes.harrysAuto2);
        window.build(controls);
        // Runs after build, since find needs the finished sprites. Slot numbers start at
        // kFirstSlot, so slot 5 lands at index 3.
        for (const SlotPlace& place : kSlots)
            platzbilder.sprites[static_cast<std::size_t>(place.number - kFirstSlot)] =
                &window.find<tk::Sprite>(place.name);
    }

    tk::Sprite& slot(int k) const { return platzbilder.slot(k); }
    tk::Sprite& sprite(const char* name) const { return window.find<tk::Sprite>(name); }

    // Hiding all lets a test free or occupy single slots without neighbours causing a crash.
    void showAllSlots(bool shown) const
    {
        for (int k = kFirstSlot; k <= kLastSlot; ++k)
            slot(k).setVisible(shown);
    }

    tk::Window window;
    // Points at sprites of window, so it is usable only as long as window exists.
    TSlotSprites platzbilder;
};
