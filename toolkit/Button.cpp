// A push button with a caption and a click event.
#include "toolkit/Button.h"

#include "toolkit/Guarded.h"

#include <QPushButton>

namespace tk {

Button::Button(QWidget& owner, QRect geometry, const QString& caption, FontSpec font, bool visible)
    : button_(new QPushButton(caption, &owner)), visible_(visible)
{
    button_->setGeometry(geometry);
    button_->setFont(makeFont(font));
    button_->setAutoDefault(false); // no default role: Return in an edit field does not press it
    button_->setDefault(false);
    button_->setVisible(visible);
    QObject::connect(button_, &QPushButton::clicked, [this, &owner] {
        if (onClick)
            guarded(&owner, onClick);
    });
}

void Button::setVisible(bool visible)
{
    visible_ = visible;
    button_->setVisible(visible);
}

QString Button::caption() const { return button_->text(); }

void Button::click() { button_->click(); }

} // namespace tk
