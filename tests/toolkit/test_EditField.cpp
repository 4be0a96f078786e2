// Edit fields: a test of the characters the player may enter, held for typing, pasting and input methods alike.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"
#include "toolkit/WidgetAccess.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using tk::Kind;

// The test's own rule: Latin-1 only, so that Ł, İ and an emoji fail it and ä, ß pass.
bool latin1(char32_t c) { return c <= 0xFF; }

const QString kEmoji = QString::fromUcs4(U"\U0001F600", 1);

void type(QLineEdit& edit, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&edit, &release);
}

void paste(QLineEdit& edit, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    edit.paste();
}

void compose(QLineEdit& edit, const QString& text)
{
    QInputMethodEvent preedit(text, {}); // shown while it is being composed
    QCoreApplication::sendEvent(&edit, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(&edit, &commit);
}

struct Way {
    const char* name;
    void (*enter)(QLineEdit&, const QString&);
};
constexpr Way kWays[] = {{"typed", type}, {"pasted", paste}, {"composed", compose}};

struct FieldWindow {
    FieldWindow() { t.window.show(); }
    tk::EditField& field() { return t.window.find<tk::EditField>("e"); }
    TestWindow t{{.kind = Kind::Edit, .name = "e", .left = 1, .top = 2, .width = 120, .height = 21}};
};

} // namespace

// Each way of entering text drops what fails the test and keeps the rest in its order; without a test all of
// it is taken, so the ways themselves work.
TEST(EditField, CharactersThatFailTheTestCannotBeEnteredInAnyWay)
{
    struct Case {
        QString entered;
        QString kept;
    };
    const Case cases[] = {
        {QStringLiteral("\u00E4\u00DF"), QStringLiteral("\u00E4\u00DF")},
        {QStringLiteral("\u0141ukasz"), QStringLiteral("ukasz")},
        {QStringLiteral("\u0130smail"), QStringLiteral("smail")},
        {kEmoji, QString()},
        {QStringLiteral("J\u00FCrgen ") + kEmoji + QStringLiteral("!"), QStringLiteral("J\u00FCrgen !")},
    };
    for (const Way& way : kWays) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << way.name << " " << c.entered.toStdString());
            FieldWindow plain;
            way.enter(tk::qtWidget(plain.field()), c.entered);
            EXPECT_EQ(plain.field().text(), c.entered);

            FieldWindow filtered;
            filtered.field().setAcceptedCharacters(latin1);
            way.enter(tk::qtWidget(filtered.field()), c.entered);
            EXPECT_EQ(filtered.field().text(), c.kept);
        }
    }
}

// Text already there stays, and a dropped character leaves the cursor where the kept ones end.
TEST(EditField, DroppingKeepsTheTextAroundAndTheCursorAfterWhatWasKept)
{
    FieldWindow w;
    w.field().setAcceptedCharacters(latin1);
    QLineEdit& edit = tk::qtWidget(w.field());
    type(edit, QStringLiteral("ab"));
    edit.setCursorPosition(1);
    paste(edit, QStringLiteral("\u0141x") + kEmoji + QStringLiteral("y"));
    EXPECT_EQ(w.field().text(), QStringLiteral("axyb"));
    EXPECT_EQ(edit.cursorPosition(), 3);
    type(edit, QStringLiteral("\u0130"));
    EXPECT_EQ(w.field().text(), QStringLiteral("axyb"));
    type(edit, QStringLiteral("z"));
    EXPECT_EQ(w.field().text(), QStringLiteral("axyzb"));
}

// The test is set before or after the field's widget is made, and the program's own text is not filtered.
TEST(EditField, TheTestHoldsFromWhenItIsSetAndSetTextTakesTheTextAsItStands)
{
    TestWindow t{{.kind = Kind::Edit, .name = "e", .width = 120, .height = 21, .visible = false}};
    tk::EditField& field = t.window.find<tk::EditField>("e");
    field.setAcceptedCharacters(latin1); // before the widget exists
    field.setText(QStringLiteral("\u0141"));
    field.setVisible(true);
    EXPECT_EQ(field.text(), QStringLiteral("\u0141"));
    field.setText(QString());
    type(tk::qtWidget(field), QStringLiteral("\u0141a"));
    EXPECT_EQ(field.text(), QStringLiteral("a"));

    field.setAcceptedCharacters({}); // no test: everything again
    type(tk::qtWidget(field), QStringLiteral("\u0141"));
    EXPECT_EQ(field.text(), QStringLiteral("a\u0141"));
}
