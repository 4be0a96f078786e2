// A one-line text control that sizes itself to its text.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace tk {

Label::Label(Canvas& owner, QPoint place, const QString& text, FontSpec font)
    : Item(owner, QRect(place, QSize(0, 0)), true), font_(makeFont(font)), text_(text)
{
    setGeometry(fitted(text_));
}

void Label::setText(const QString& text)
{
    if (text == text_)
        return;
    changed();
    text_ = text;
    setGeometry(fitted(text_));
    changed();
}

QRect Label::fitted(const QString& text) const
{
    const QFontMetrics metrics(font_);
    return QRect(left(), top(), metrics.horizontalAdvance(text), metrics.height());
}

void Label::paint(QPainter& painter) const
{
    if (text_.isEmpty())
        return;
    painter.setFont(font_);
    painter.setPen(QPalette().color(QPalette::WindowText));
    const QFontMetrics metrics(font_);
    painter.drawText(QPoint(left(), top() + metrics.ascent()), text_);
}

} // namespace tk
