// A one-line edit field: a real Qt line edit, placed on its window.
#include "toolkit/EditField.h"

#include <QLineEdit>

namespace tk {

EditField::EditField(QWidget& owner, QRect geometry, FontSpec font, bool visible)
    : edit_(new QLineEdit(&owner)), visible_(visible)
{
    edit_->setGeometry(geometry);
    edit_->setFont(makeFont(font));
    edit_->setVisible(visible);
}

QString EditField::text() const { return edit_->text(); }
void EditField::setText(const QString& text) { edit_->setText(text); }
bool EditField::visible() const { return visible_; }
QRect EditField::geometry() const { return edit_->geometry(); }

void EditField::setVisible(bool visible)
{
    // Kept apart from the widget's own flag, which reads false while its window is hidden.
    visible_ = visible;
    edit_->setVisible(visible);
}

} // namespace tk
