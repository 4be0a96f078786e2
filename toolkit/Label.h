// A one-line text control that sizes itself to its text.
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

    void paint(QPainter& painter) const override;

private:
    QRect fitted(const QString& text) const;

    QFont font_;
    QString text_;
};

} // namespace tk
