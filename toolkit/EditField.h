// A one-line edit field: a real Qt line edit, placed on its window.
#pragma once

#include "toolkit/Font.h"

#include <QRect>
#include <QString>

class QLineEdit;
class QWidget;

namespace tk {

class EditField {
public:
    EditField(QWidget& owner, QRect geometry, FontSpec font, bool visible);

    QString text() const;
    void setText(const QString& text);
    bool visible() const;
    void setVisible(bool visible);
    QRect geometry() const;
    QLineEdit& widget() const { return *edit_; }

private:
    QLineEdit* edit_; // owned by the window
    bool visible_;
};

} // namespace tk
