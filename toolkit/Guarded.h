// Running an event handler: an error it raises ends the handler and is shown to the player. The window, the
// timer and the buttons need only these declarations; Dialogs.cpp shows the error, through the dialog host.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace tk {

// Shows an error's text, unless an error box is already open (boxes never stack up) or the parent's
// window has shown the same text before: a broken picture file stays broken, and the player was told.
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
