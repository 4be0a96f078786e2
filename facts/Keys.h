// The virtual key codes of the arrow keys, as the toolkit delivers them and the game reads them.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tasten {

inline constexpr int kLinks = 37;
inline constexpr int kHoch = 38;
inline constexpr int kRechts = 39;
inline constexpr int kRunter = 40;

} // namespace tasten
