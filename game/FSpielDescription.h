// The game window's fixed description: every control in creation order, which is its stacking order.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Description.h"
#include "toolkit/Window.h"

#include <vector>

// The game timer's interval in milliseconds, as the description gives it and every level set-up sets it again.
inline constexpr int kTimer1Intervall = 5;

// Outer place on the screen, client size, caption and font of the game window.
tk::WindowFrame spielFrame();
// The controls: field, car, the 28 slots, the figures, the status panel and the game-over picture on top.
std::vector<tk::ControlSpec> spielControls();
