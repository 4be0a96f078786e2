// Waiting inside a handler for something outside the game, such as another game's save, while the windows
// go on: they repaint, take keys and clicks, and can be closed.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

namespace tk {

class Window;

enum class WaitEnd {
    Done,     // `done` said so
    TimedOut, // the limit passed first
    Closed,   // the window, shown when the wait began, was closed, or the program is ending
};

// Runs events until `done` returns true: it is asked at once, then every 20 ms until the limit has passed.
// The window is the one the wait belongs to.
WaitEnd waitFor(const Window& window, const std::function<bool()>& done, std::chrono::milliseconds limit);

} // namespace tk
