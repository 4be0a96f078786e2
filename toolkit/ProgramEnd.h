// Whether the program is ending: its main window has been closed, and every event loop with it.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tk {

// Whether the main window (a window without owner) has been closed: every event loop is ending, the nested
// ones of boxes and modal windows included. A handler whose box or modal window returned asks this before it
// goes on. Cleared when that window is shown again or destroyed.
bool programEnding();

// The window calls these: its close ends the program until it is back, shown again or gone.
void mainWindowClosed(const void* window);
void mainWindowBack(const void* window);

} // namespace tk
