// Waiting inside a handler while the windows go on.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Wait.h"

#include "toolkit/Dialogs.h"
#include "toolkit/Window.h"

#include <QEventLoop>
#include <QTimer>

namespace tk {

namespace {

constexpr std::chrono::milliseconds kAskEvery{20};

} // namespace

WaitEnd waitFor(const Window& window, const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    if (done())
        return WaitEnd::Done;
    if (programEnding())
        return WaitEnd::Closed;
    const bool shown = window.isVisible();
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    // Closing the main window ends every event loop, this one too: the end stays Closed then.
    WaitEnd end = WaitEnd::Closed;
    QEventLoop loop;
    QTimer ask;
    ask.callOnTimeout([&] {
        if (shown && !window.isVisible())
            end = WaitEnd::Closed;
        else if (done())
            end = WaitEnd::Done;
        else if (std::chrono::steady_clock::now() >= giveUp)
            end = WaitEnd::TimedOut;
        else
            return;
        loop.quit();
    });
    ask.start(kAskEvery);
    loop.exec();
    return end;
}

} // namespace tk
