// Watching a shown window's frames: its paint events counted, and what its screen shows of it.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/WidgetAccess.h"
#include "toolkit/Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

// Counts the paint events a widget receives.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& widget) { widget.installEventFilter(this); }
    explicit PaintWatch(const tk::Window& window) : PaintWatch(tk::qtWidget(window)) {}

    long paints = 0;

    // Runs events until one more paint has been handled; false if none came in a long while (a hung test).
    bool waitForNext()
    {
        const long before = paints;
        QElapsedTimer guard;
        guard.start();
        while (paints == before && guard.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return paints > before;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// What the screen shows of a window: its last painted frame as the platform holds it, not a fresh rendering.
inline QImage onScreen(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}
inline QImage onScreen(const tk::Window& window) { return onScreen(tk::qtWidget(window)); }
