// Modal boxes and modal windows, and the reporting of errors raised in event handlers: the window, the timer
// and the buttons run their handlers through guarded. Tests replace the dialog host to answer the boxes
// themselves.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/ProgramEnd.h"

#include <QString>
#include <exception>

namespace tk {

class Window;

class DialogHost {
public:
    virtual ~DialogHost() = default;
    // A modal information box: title "Informationen", the information symbol and one "OK" button.
    virtual void information(Window& parent, const QString& text);
    // A modal box with the text of an error raised in a handler.
    virtual void error(Window& parent, const QString& text);
    // Shows a window modally; returns when it has been closed.
    virtual void modal(Window& window);
    // The real boxes and modal windows also return when the main window is closed, and at once while the
    // program is ending (programEnding).
};

// Installs a host (nullptr: the real boxes again); returns the previous one.
DialogHost* setDialogHost(DialogHost* host);

void showInformation(Window& parent, const QString& text);
void showModal(Window& window);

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
