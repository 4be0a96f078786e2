// A push button with a caption and a click event: a real Qt push button on its window, made when the window
// first needs it.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Font.h"

#include <QRect>
#include <QString>
#include <functional>

class QPushButton;

namespace tk {

class WidgetHost;

class Button {
public:
    Button(WidgetHost& owner, QRect geometry, const QString& caption, FontSpec font, bool visible);

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    QString caption() const { return caption_; }
    // Runs the click event as a mouse click would, errors reported like any handler's.
    void click();

    // Makes the Qt push button if it is not there yet (see EditField::createWidget).
    void createWidget();

    std::function<void()> onClick;

private:
    friend QPushButton& qtWidget(const Button& button);
    QPushButton& widget() const;

    WidgetHost& owner_;
    QRect geometry_;
    QString caption_;
    FontSpec font_;
    bool visible_;
    QPushButton* button_ = nullptr; // owned by the window
};

} // namespace tk
