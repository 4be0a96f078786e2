// A push button with a caption and a click event: a real Qt push button, placed on its window.
#pragma once

#include "toolkit/Font.h"

#include <QRect>
#include <QString>
#include <functional>

class QPushButton;
class QWidget;

namespace tk {

class Button {
public:
    Button(QWidget& owner, QRect geometry, const QString& caption, FontSpec font, bool visible);

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    QString caption() const;
    // Runs the click event as a mouse click would, errors reported like any handler's.
    void click();
    QPushButton& widget() const { return *button_; }

    std::function<void()> onClick;

private:
    QPushButton* button_; // owned by the window
    bool visible_;
};

} // namespace tk
