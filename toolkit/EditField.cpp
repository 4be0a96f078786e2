// A one-line edit field: a real Qt line edit on its window, made when the window first needs it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/EditField.h"

#include "toolkit/WidgetHost.h"

#include <QLineEdit>

namespace tk {

EditField::EditField(WidgetHost& owner, QRect geometry, FontSpec font, bool visible)
    : owner_(owner), geometry_(geometry), font_(font), visible_(visible)
{}

void EditField::createWidget()
{
    if (edit_)
        return;
    edit_ = new QLineEdit(&owner_.widgetParent());
    edit_->setGeometry(geometry_);
    edit_->setFont(makeFont(font_));
    edit_->setText(text_);
    edit_->setVisible(visible_);
    text_.clear();
}

QLineEdit& EditField::widget() const
{
    owner_.createWidgets();
    return *edit_;
}

QString EditField::text() const { return edit_ ? edit_->text() : text_; }

void EditField::setText(const QString& text)
{
    if (edit_)
        edit_->setText(text);
    else
        text_ = text;
}

void EditField::setVisible(bool visible)
{
    // Kept apart from the widget's own flag, which reads false while its window is hidden.
    visible_ = visible;
    if (edit_)
        edit_->setVisible(visible);
    else if (visible)
        owner_.createWidgets();
}

} // namespace tk
