// Modal boxes and modal windows, and the reporting of errors raised in event handlers.
// Tests replace the dialog host to answer the boxes themselves.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Guarded.h"
#include "toolkit/ProgramEnd.h"

#include <QString>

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
// reportError and guarded: toolkit/Guarded.h.

} // namespace tk
