// The virtual key codes the game's handlers get, as the desktops the game was designed on numbered the keys.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tk {

// The virtual key code of a Qt key (left 37, up 38, right 39, down 40, letters as their capitals), 0 for a key
// without one.
int virtualKey(int qtKey);

} // namespace tk
