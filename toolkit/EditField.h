// A one-line edit field: a real Qt line edit on its window, made when the window first needs it.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Font.h"

#include <QRect>
#include <QString>
#include <functional>

class QLineEdit;

namespace tk {

class WidgetHost;

class EditField {
public:
    EditField(WidgetHost& owner, QRect geometry, FontSpec font, bool visible);

    QString text() const;
    // Sets the text as it stands: the filter below is for what the player enters.
    void setText(const QString& text);
    // Lets the player enter only the characters (code points) that pass the test: a character that fails
    // it is dropped, whether typed, pasted, dropped or composed by an input method.
    void setAcceptedCharacters(std::function<bool(char32_t)> accepts);
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    QRect geometry() const { return geometry_; }

    // Makes the Qt line edit if it is not there yet. Its window makes all of its fields and buttons at once, in
    // creation order (their tab order), when it is first shown or one of them is first needed: a window that is
    // never shown, as most highscore windows, never pays for them.
    void createWidget();

private:
    friend QLineEdit& qtWidget(const EditField& field);
    QLineEdit& widget() const;

    WidgetHost& owner_;
    QRect geometry_;
    FontSpec font_;
    bool visible_;
    QString text_;                          // until the line edit is made
    std::function<bool(char32_t)> accepts_; // empty: every character
    QLineEdit* edit_ = nullptr;             // owned by the window
};

} // namespace tk
