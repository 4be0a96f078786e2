// Running an event handler: an error it raises ends the handler and is shown to the player. The window, the
// timer and the buttons need only these declarations; Dialogs.cpp shows the error, through the dialog host.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <algorithm>
#include <exception>
#include <vector>

class QWidget;

namespace tk {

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

// Shows an error's text, unless an error box is already open (boxes never stack up) or the parent's
// window has shown the same text before (its ShownErrors).
void reportError(QWidget* parent, const QString& text);
bool errorShowing();

// Runs an event handler; an error it raises ends it and is reported. False when it failed.
template <class Handler>
bool guarded(QWidget* parent, Handler&& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        reportError(parent, QString::fromStdString(e.what()));
        return false;
    }
}

} // namespace tk
