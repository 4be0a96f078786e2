// The highscore window's fixed layout: header, ten rows of labels, the name fields and the OK button.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Description.h"
#include "toolkit/Window.h"

#include <array>
#include <span>

// The control names of one rank's row; rank r is kHighscoreZeilen[r - 1].
struct THighscoreZeile {
    const char* platz;
    const char* name;
    const char* level;
    const char* score;
    const char* edit;
};

inline constexpr std::array<THighscoreZeile, 10> kHighscoreZeilen{{
    {"L1", "L1Name", "L1Level", "L1Score", "E1Name"},
    {"L2", "L2Name", "L2Level", "L2Score", "E2Name"},
    {"L3", "L3Name", "L3Level", "L3Score", "E3name"}, // lower-case n, as the layout has always named it
    {"L4", "L4Name", "L4Level", "L4Score", "E4Name"},
    {"L5", "L5Name", "L5Level", "L5Score", "E5Name"},
    {"L6", "L6Name", "L6Level", "L6Score", "E6Name"},
    {"L7", "L7Name", "L7Level", "L7Score", "E7Name"},
    {"L8", "L8Name", "L8Level", "L8Score", "E8Name"},
    {"L9", "L9Name", "L9Level", "L9Score", "E9Name"},
    {"L10", "L10Name", "L10Level", "L10Score", "E10Name"},
}};

// The name column: its labels start at the left below, and a name is cut short before the Level column's
// header, a few pixels clear of it.
inline constexpr int kHighscoreNameLeft = 80;
inline constexpr int kHighscoreLevelKopfLeft = 176;
inline constexpr int kHighscoreNameBreite = kHighscoreLevelKopfLeft - 4 - kHighscoreNameLeft;

// Caption "Highscores", outer place (516, 281), client area 346 x 270, window font 11 pixels.
tk::WindowFrame highscoreFrame();
// The controls in creation order, which is also the tab order of the edit fields and the button.
std::span<const tk::ControlSpec> highscoreControls();
