// A one-line text control that sizes itself to its text, up to a width where one is set.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Font.h"
#include "toolkit/Item.h"

#include <QFont>
#include <QString>

namespace tk {

class Label final : public Item {
public:
    Label(Canvas& owner, QPoint place, const QString& text, FontSpec font);

    const QString& text() const { return text_; }
    // Shows the text and resizes the label to it; repaints only when the text differs.
    void setText(const QString& text);
    // Keeps the label within this many pixels: a longer text is shown cut short with an ellipsis, while
    // text() stays whole. 0, the default, lets the label grow with its text.
    void setMaxWidth(int pixels);

    void paint(QPainter& painter, const QRect& area) const override;

private:
    // Sizes the label to its text, within the limit, and notes what is shown of the text.
    void fit();

    QFont font_;
    QString text_;
    QString shown_; // text_, or its start and an ellipsis where it exceeds maxWidth_
    int maxWidth_ = 0;
};

} // namespace tk
