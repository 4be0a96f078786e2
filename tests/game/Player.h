// A test player for the real game window: finds a way with the game's own movers, then presses the keys.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "facts/Keys.h"
#include "game/ULevel.h"
#include "toolkit/Dialogs.h"

#include <QRect>
#include <QString>
#include <functional>
#include <vector>

// The arrow keys' codes, as the toolkit delivers them.
inline constexpr int kLeft = tasten::kLinks;
inline constexpr int kUp = tasten::kHoch;
inline constexpr int kRight = tasten::kRechts;
inline constexpr int kDown = tasten::kRunter;

// Answers the game's boxes and modal windows, recording them.
class AnsweringHost : public tk::DialogHost {
public:
    AnsweringHost() { tk::setDialogHost(this); }
    ~AnsweringHost() override { tk::setDialogHost(nullptr); }
    void information(tk::Window&, const QString& text) override;
    void error(tk::Window&, const QString& text) override
    {
        errors.push_back(text);
        if (duringError)
            duringError();
    }
    void modal(tk::Window& window) override;

    std::vector<QString> informations;
    std::vector<QString> errors;
    int modals = 0;
    // Runs while an error box is open.
    std::function<void()> duringError;
    // Runs while the level-done box is open (the ticks are stopped then).
    std::function<void()> duringInformation;
    // Runs while the highscore window is open, before it is closed.
    std::function<void(tk::Window&)> duringModal;
};

// Shows the game window as the program's start does, and runs what the show runs on the next turn of the
// event loop: an error box of the first level set-up opens then, over the window.
void showGame(TFSpiel& spiel);
// Presses a key on the game window, as the keyboard would.
void press(TFSpiel& spiel, int key, int times = 1);
// Presses the keys in turn; false when there are none.
bool pressAll(TFSpiel& spiel, const std::vector<int>& keys);
// Runs the game tick n times, as the timer would.
void tick(TFSpiel& spiel, int n);

// The keys that drive the car into one of the free slots by the shortest way the walls and parked cars
// allow; none when there is no way.
std::vector<int> keysToFreeSlot(TFSpiel& spiel);
// The keys that walk the driver by the shortest way to a place inside the box (left and top of the walker).
std::vector<int> keysInto(TFSpiel& spiel, QRect box);
// The keys that walk the driver onto the exit spot.
std::vector<int> keysToExit(TFSpiel& spiel);

// The same ways, pressed at once. Each returns false when there is no way (nothing is pressed then).
bool driveToFreeSlot(TFSpiel& spiel);
bool walkInto(TFSpiel& spiel, QRect box);
bool walkToExit(TFSpiel& spiel);
