// The toolkit's modal loop, shared by its boxes and its modal windows; the toolkit's own (tools/check-layers.sh).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QEventLoop;
class QWidget;

namespace tk {

// Modality of the toolkit's own, not Qt's: Qt drops the desktop's close requests to windows beneath an
// application-modal one, and closing the main window must end the program in every state. While a box or
// modal window is open, key presses and mouse clicks to the windows beneath it are dropped, their closes
// too (the main window's excepted), and activating one of them hands the activation back to the top one.
//
// Shows `window` as the top modal window and runs `loop` until it is quit; then hides it. Returns at once,
// showing nothing, once the program is ending. `shown` runs once the window is shown, before the loop.
void runModalLoop(QWidget& window, QEventLoop& loop, const std::function<void()>& shown = {});

} // namespace tk
