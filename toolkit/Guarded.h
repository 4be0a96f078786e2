// Running an event handler: an error it raises ends the handler and is shown to the player. The window, the
// timer and the buttons run their handlers through guarded, and the error box needs the window, so the circle
// is cut here: reportError is declared here for them and defined in Dialogs.cpp, beside the boxes it opens.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <algorithm>
#include <exception>
#include <vector>

namespace tk {

class Window;

// The error texts a window has shown. Each is shown once, until the window forgets them: a broken picture
// file stays broken, and the player was told.
class ShownErrors {
public:
    // True the first time a text is noted, false after that.
    bool note(const QString& text)
    {
        if (std::find(texts_.begin(), texts_.end(), text) != texts_.end())
            return false;
        texts_.push_back(text);
        return true;
    }
    void forget() { texts_.clear(); }

private:
    std::vector<QString> texts_;
};

// Shows an error's text over the window, unless an error box is already open (boxes never stack up) or the
// window has shown the same text before (its ShownErrors).
void reportError(Window& window, const QString& text);

// Runs an event handler; an error it raises ends it and is reported. False when it failed.
template <class Handler>
bool guarded(Window& window, Handler&& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        reportError(window, QString::fromStdString(e.what()));
        return false;
    }
}

} // namespace tk
