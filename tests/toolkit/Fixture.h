// Small helpers for toolkit tests: a window from a description, pictures in memory, rendering.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/WidgetAccess.h"
#include "toolkit/Window.h"

#include <QImage>
#include <QWidget>
#include <initializer_list>
#include <vector>

inline QImage filledPicture(int w, int h, QColor colour)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

struct TestWindow {
    explicit TestWindow(std::initializer_list<tk::ControlSpec> controls)
        : window(tk::WindowFrame{{0, 0}, {200, 200}, QStringLiteral("Test"), {}}, nullptr)
    {
        const std::vector<tk::ControlSpec> list(controls);
        window.build(list);
    }
    // What the window shows, one image pixel per client pixel.
    QImage render()
    {
        QImage image(widget().size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        widget().render(&image);
        return image;
    }
    tk::Sprite& sprite(const char* name) { return window.find<tk::Sprite>(name); }
    // The Qt widget the window stands on.
    QWidget& widget() const { return tk::qtWidget(window); }

    tk::Window window;
};
