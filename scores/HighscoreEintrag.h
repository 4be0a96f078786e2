// One entry of the highscore table and one record of "highscores.dat": the codec and the window share it.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

struct THighscoreEintrag {
    std::string Name; // at most 20 characters, one Windows-1252 byte each
    int Level = 0;
    int Score = 0;

    bool operator==(const THighscoreEintrag&) const = default;
};
