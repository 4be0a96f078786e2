// Modal boxes and modal windows, and the reporting of errors raised in event handlers.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Dialogs.h"

#include "toolkit/Font.h"
#include "toolkit/Modality.h"
#include "toolkit/WidgetAccess.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>

namespace tk {

namespace {

DialogHost realHost;
DialogHost* currentHost = &realHost;
bool errorOpen = false;

// After a modal box the window that opened it gets the keyboard back, with no click needed.
void giveFocusBack(QWidget* parent)
{
    if (parent && parent->isVisible()) {
        parent->activateWindow();
        parent->setFocus(Qt::OtherFocusReason);
    }
}

// A box of the toolkit's modality (runModalLoop), not Qt's: a message box is made application modal, and
// Qt would then drop the desktop's close of the main window.
void showBox(QMessageBox::Icon icon, const QString& title, QWidget* parent, const QString& text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setModal(false);
    box.setFont(makeFont(FontSpec{}));
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    runModalLoop(box, loop);
    giveFocusBack(parent);
}

} // namespace

void DialogHost::information(Window& parent, const QString& text)
{
    showBox(QMessageBox::Information, QStringLiteral("Informationen"), &qtWidget(parent), text);
}

void DialogHost::error(Window& parent, const QString& text)
{
    showBox(QMessageBox::Critical, QStringLiteral("Fehler"), &qtWidget(parent), text);
}

void DialogHost::modal(Window& window)
{
    QWidget* before = QApplication::activeWindow();
    window.runModal();
    giveFocusBack(before);
}

DialogHost* setDialogHost(DialogHost* host)
{
    DialogHost* previous = currentHost == &realHost ? nullptr : currentHost;
    currentHost = host ? host : &realHost;
    return previous;
}

void showInformation(Window& parent, const QString& text) { currentHost->information(parent, text); }

void showModal(Window& window) { currentHost->modal(window); }

void reportError(Window& window, const QString& text)
{
    // The texts a window has shown live with the window, so a new game window starts afresh.
    if (errorOpen || !window.shownErrors.note(text))
        return;
    errorOpen = true;
    try {
        currentHost->error(window, text);
    } catch (...) {
        errorOpen = false;
        throw;
    }
    errorOpen = false;
}

} // namespace tk
