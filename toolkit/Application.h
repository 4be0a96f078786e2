// The program's application object: a display that answers or one clear line; one scale for windows and
// content at which the main window fits the screen; the desktop's name and icon for its windows; and SIGTERM
// or SIGINT ending it like closing the main window.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>
#include <memory>

class QApplication;
class QSocketNotifier;

namespace tk {

class Window;

class Application {
public:
    // A one-line reason why no window can be opened here, or empty when a display is there.
    static QString missingDisplay();
    // Asks the session's display whether it answers: a one-line reason why no window can be opened here, or
    // empty. It waits as long as the display takes (the start's guard, StartGuard, ends a wait of a minute); an
    // X display also tells its scale and free area here, on the same connection. Where QT_QPA_PLATFORM is
    // unset it chooses X11 when an X display answers (XWayland too), else Wayland.
    static QString prepareDisplay();
    // A one-line reason when fewer descriptors are free than the game may hold at once, or empty.
    static QString missingDescriptors();
    static QString fewDescriptors();
    static constexpr int kDescriptorsNeeded = 16; // the game holds about ten on X, a picture file included

    // Names the desktop entry the windows belong to (its file name without ".desktop") and gives every
    // window the icon made of the PNG files in `iconFolder` (a resource folder), one file per size. Call it
    // after the application object is made: the icon is read once the first window's first frame is on the
    // screen (or a quarter of a second later, if no window is painted), so that the first frame does not wait
    // for it.
    static void setDesktopIdentity(const QString& desktopId, const QString& iconFolder);

    // One application object at a time: it catches SIGTERM and SIGINT until it is destroyed. Qt's own lines
    // while it starts are not shown: where Qt fails, one line says why (the display gone, too few descriptors,
    // its plugin missing where Qt looks for it, or failing); a display that goes away then, or later, ends the
    // program with one line on stderr and status 1 (DisplayLoss); the first frame on the screen ends the
    // start's guard. Throws Error when the signals cannot be caught for want of descriptors. Given
    // the main window's outer size on an X display asked by prepareDisplay, Qt draws everything at the
    // largest scale up to the desktop's at which that window fits (chooseScale); otherwise, or where the
    // player set Qt's scale, as Qt scales of its own.
    Application(int& argc, char** argv, QSize mainOuter = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Shows the main window and runs the event loop until it is closed, by the player or by SIGTERM or
    // SIGINT; returns the loop's exit code. After a signal during the set-up it returns 0 at once.
    int run(Window& main);

private:
    void open(int& argc, char** argv);
    void endOnSignal();

    std::unique_ptr<QApplication> app_;
    std::unique_ptr<QSocketNotifier> signals_;
    Window* main_ = nullptr;
    bool ended_ = false;
};

} // namespace tk
