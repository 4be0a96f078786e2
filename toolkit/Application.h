// The program's application object: crisp pixels on high-density screens, one clear line without a display,
// the desktop's name and icon for its windows, and SIGTERM or SIGINT ending it like closing the main window.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <memory>

class QSocketNotifier;

namespace tk {

class Window;

class Application {
public:
    // A one-line reason why no window can be opened here, or empty when a display is there.
    static QString missingDisplay();
    // A one-line reason when fewer descriptors are free than the game may hold at once, or empty.
    static QString missingDescriptors();
    static QString fewDescriptors();
    static constexpr int kDescriptorsNeeded = 16; // the game holds about ten on X, a picture file included

    // Names the desktop entry the windows belong to (its file name without ".desktop") and gives every
    // window the icon made of the PNG files in `iconFolder` (a resource folder), one file per size.
    static void setDesktopIdentity(const QString& desktopId, const QString& iconFolder);

    // One application object at a time: it catches SIGTERM and SIGINT until it is destroyed. A display that
    // cannot be reached ends the program with one line on stderr and status 1; throws Error when the
    // signals cannot be caught for want of descriptors.
    Application(int& argc, char** argv);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Shows the main window and runs the event loop until it is closed, by the player or by SIGTERM or
    // SIGINT; returns the loop's exit code. After a signal during the set-up it returns 0 at once.
    int run(Window& main);

private:
    void endOnSignal();

    std::unique_ptr<QApplication> app_;
    std::unique_ptr<QSocketNotifier> signals_;
    Window* main_ = nullptr;
    bool ended_ = false;
};

} // namespace tk
