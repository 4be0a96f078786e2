// A one-line text control that sizes itself to its text, up to a width where one is set.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

namespace tk {

// Text, font and limit feed fit(), which derives shown_ and the geometry; paint() draws only that
// result, so a change to any of them must run fit() again.
Label::Label(Canvas& owner, QPoint place, const QString& text, FontSpec font)
    : Item(owner, QRect(place, QSize(0, 0)), true), font_(makeFont(font)), text_(text)
{
    fit();
}

void Label::setText(const QString& text)
{
    if (text == text_)
        return;
    changed();
    text_ = text;
    fit();
    // A new text of equal size leaves the geometry unchanged, and setGeometry() then requests no
    // repaint.
    changed();
}

void Label::setMaxWidth(int pixels)
{
    if (pixels == maxWidth_)
        return;
    changed();
    maxWidth_ = pixels;
    fit();
    changed();
}

void Label::fit()
{
    const QFontMetrics metrics(font_);
    int width = metrics.horizontalAdvance(text_);
    shown_ = text_;
    if (maxWidth_ > 0 && width > maxWidth_) {
        shown_ = metrics.elidedText(text_, Qt::ElideRight, maxWidth_);
        // Measured again so the label hugs the cut text: at limit 100, a 140-pixel text cut to 97
        // gives width 97.
        width = metrics.horizontalAdvance(shown_);
    }
    setGeometry(QRect(left(), top(), width, metrics.height()));
}

void Label::paint(QPainter& painter, const QRect& /*area*/) const
{
    if (shown_.isEmpty())
        return;
    painter.setFont(font_);
    painter.setPen(QPalette().color(QPalette::WindowText));
    const QFontMetrics metrics(font_);
    // drawText() takes the baseline, not the top: top 10 and ascent 9 give y 19.
    painter.drawText(QPoint(left(), top() + metrics.ascent()), shown_);
}

} // namespace tk
