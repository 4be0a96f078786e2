// Modal boxes and modal windows, and the reporting of errors raised in event handlers.
// Tests replace the dialog host to answer the boxes themselves.
#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace tk {

class Window;

class DialogHost {
public:
    virtual ~DialogHost() = default;
    // A modal information box: title "Informationen", the information symbol and one "OK" button.
    virtual void information(QWidget* parent, const QString& text);
    // A modal box with the text of an error raised in a handler.
    virtual void error(QWidget* parent, const QString& text);
    // Shows a window modally; returns when it has been closed.
    virtual void modal(Window& window);
};

// Installs a host (nullptr: the real boxes again); returns the previous one.
DialogHost* setDialogHost(DialogHost* host);

void showInformation(QWidget* parent, const QString& text);
void showModal(Window& window);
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
