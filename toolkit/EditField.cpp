// A one-line edit field: a real Qt line edit on its window, made when the window first needs it.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/EditField.h"

#include "toolkit/WidgetHost.h"

#include <QLineEdit>
#include <QValidator>
#include <algorithm>
#include <utility>

namespace tk {

namespace {

// Drops the characters that fail the test. The line edit runs it after every change the player makes,
// before the change is shown, and takes the text it leaves.
class CharacterFilter final : public QValidator {
public:
    CharacterFilter(std::function<bool(char32_t)> accepts, QObject* parent)
        : QValidator(parent), accepts_(std::move(accepts))
    {}

    State validate(QString& input, int& pos) const override
    {
        QString kept;
        int keptPos = pos;
        for (qsizetype i = 0; i < input.size();) {
            // By code points: a character outside the basic plane is one surrogate pair, taken or dropped whole.
            const bool pair = input[i].isHighSurrogate() && i + 1 < input.size() && input[i + 1].isLowSurrogate();
            const qsizetype units = pair ? 2 : 1;
            const char32_t c = pair ? QChar::surrogateToUcs4(input[i], input[i + 1]) : input[i].unicode();
            if (accepts_(c))
                kept += QStringView(input).sliced(i, units);
            else if (i < pos)
                keptPos -= static_cast<int>(std::min<qsizetype>(units, pos - i));
            i += units;
        }
        if (kept.size() != input.size()) {
            input = kept;
            pos = keptPos;
        }
        return Acceptable;
    }

private:
    std::function<bool(char32_t)> accepts_;
};

} // namespace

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
    if (accepts_)
        edit_->setValidator(new CharacterFilter(accepts_, edit_));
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
    if (!edit_) {
        text_ = text;
        return;
    }
    // The line edit would run the filter on this text too.
    const QValidator* filter = edit_->validator();
    edit_->setValidator(nullptr);
    edit_->setText(text);
    edit_->setValidator(filter);
}

void EditField::setAcceptedCharacters(std::function<bool(char32_t)> accepts)
{
    accepts_ = std::move(accepts);
    if (!edit_)
        return;
    delete edit_->validator();
    edit_->setValidator(accepts_ ? new CharacterFilter(accepts_, edit_) : nullptr);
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
