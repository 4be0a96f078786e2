// A push button with a caption and a click event, made when its window first needs it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Button.h"

#include "toolkit/Guarded.h"
#include "toolkit/WidgetHost.h"

#include <QPushButton>

namespace tk {

Button::Button(WidgetHost& owner, QRect geometry, const QString& caption, FontSpec font, bool visible)
    : owner_(owner), geometry_(geometry), caption_(caption), font_(font), visible_(visible)
{}

void Button::createWidget()
{
    if (button_)
        return;
    button_ = new QPushButton(caption_, &owner_.widgetParent());
    button_->setGeometry(geometry_);
    button_->setFont(makeFont(font_));
    button_->setAutoDefault(false); // no default role: Return in an edit field does not press it
    button_->setDefault(false);
    button_->setVisible(visible_);
    QObject::connect(button_, &QPushButton::clicked, [this] {
        if (onClick)
            guarded(owner_.hostWindow(), onClick);
    });
}

QPushButton& Button::widget() const
{
    owner_.createWidgets();
    return *button_;
}

void Button::setVisible(bool visible)
{
    visible_ = visible;
    if (button_)
        button_->setVisible(visible);
    else if (visible)
        owner_.createWidgets();
}

void Button::click() { widget().click(); }

} // namespace tk
