// Windows: stacking in creation order, labels sizing themselves, the key-down event, errors in handlers.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixture.h"
#include "support/Frames.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Error.h"
#include "toolkit/WidgetAccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

using tk::Kind;

// Answers every box at once and records it.
struct RecordingHost : tk::DialogHost {
    RecordingHost() { tk::setDialogHost(this); }
    ~RecordingHost() override { tk::setDialogHost(nullptr); }
    void information(tk::Window&, const QString& text) override { informations.push_back(text); }
    void error(tk::Window&, const QString& text) override { errors.push_back(text); }
    void modal(tk::Window&) override { ++modals; }
    std::vector<QString> informations, errors;
    int modals = 0;
};

TEST(Window, LaterControlsLieOverEarlierOnes)
{
    TestWindow t{{.kind = Kind::Sprite, .name = "a", .left = 0, .top = 0, .width = 30, .height = 30},
                 {.kind = Kind::Sprite, .name = "b", .left = 10, .top = 10, .width = 30, .height = 30},
                 {.kind = Kind::Sprite, .name = "c", .left = 20, .top = 20, .width = 30, .height = 30}};
    t.sprite("a").setDrawnPicture(filledPicture(30, 30, Qt::red));
    t.sprite("b").setDrawnPicture(filledPicture(30, 30, Qt::green));
    t.sprite("c").setDrawnPicture(filledPicture(30, 30, Qt::blue));
    const QImage shown = t.render();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(15, 15), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(25, 25), QColor(Qt::blue));
    // Moving an early control under a later one does not lift it.
    t.sprite("a").setLeft(20);
    t.sprite("a").setTop(20);
    EXPECT_EQ(t.render().pixelColor(25, 25), QColor(Qt::blue));
}

// Moves and changes made between two frames all show in the next frame, each control in its last state.
TEST(Window, EverythingChangedBetweenTwoFramesShowsInTheNextFrameAtItsLastState)
{
    TestWindow t{{.kind = Kind::Sprite, .name = "s", .left = 0, .top = 0, .width = 30, .height = 30},
                 {.kind = Kind::Label, .name = "l", .left = 100, .top = 150, .content = "", .font = {.height = 13}}};
    t.sprite("s").setDrawnPicture(filledPicture(30, 30, Qt::red));
    PaintWatch watch(t.window);
    t.window.show();
    ASSERT_TRUE(watch.waitForNext());
    const QColor background = tk::qtWidget(t.window).palette().color(QPalette::Button);
    ASSERT_EQ(onScreen(t.window).pixelColor(5, 5), QColor(Qt::red));

    t.sprite("s").setLeft(50);
    t.sprite("s").setLeft(100);
    t.sprite("s").setTop(60);
    t.window.find<tk::Label>("l").setText(QStringLiteral("WWWW"));
    ASSERT_TRUE(watch.waitForNext());
    const QImage shown = onScreen(t.window);
    EXPECT_EQ(shown.pixelColor(105, 65), QColor(Qt::red)) << "the last place";
    EXPECT_EQ(shown.pixelColor(5, 5), background) << "the first place is cleared";
    EXPECT_EQ(shown.pixelColor(55, 5), background) << "the place in between is cleared";
    bool text = false;
    for (int x = 100; x < 130; ++x)
        for (int y = 150; y < 165; ++y)
            text = text || shown.pixelColor(x, y) != background;
    EXPECT_TRUE(text) << "the label's new text";

    // And so on in every following frame.
    for (int left = 120; left <= 160; left += 20) {
        t.sprite("s").setLeft(left);
        ASSERT_TRUE(watch.waitForNext());
        const QImage next = onScreen(t.window);
        EXPECT_EQ(next.pixelColor(left + 5, 65), QColor(Qt::red)) << left;
        EXPECT_EQ(next.pixelColor(left - 15, 65), background) << left;
    }

    // A change while the window is hidden shows as soon as it is shown again.
    t.window.hide();
    t.sprite("s").setVisible(false);
    t.window.show();
    ASSERT_TRUE(watch.waitForNext());
    EXPECT_EQ(onScreen(t.window).pixelColor(105, 65), background);
}

// Nothing a window shows depends on whether it has the focus: gaining and losing it paints nothing, also where
// the desktop's colours for inactive windows differ from those for the active one.
TEST(Window, GainingAndLosingTheFocusPaintsNothing)
{
    const QPalette plain = QApplication::palette();
    QPalette themed = plain;
    themed.setColor(QPalette::Inactive, QPalette::Button, QColor(0x80, 0x90, 0xA0));
    themed.setColor(QPalette::Inactive, QPalette::WindowText, QColor(0x40, 0x40, 0x40));
    for (const bool differ : {false, true}) {
        SCOPED_TRACE(differ ? "other colours for inactive windows" : "the same colours");
        QApplication::setPalette(differ ? themed : plain);
        TestWindow t{{.kind = Kind::Sprite, .name = "s", .left = 0, .top = 0, .width = 30, .height = 30}};
        t.sprite("s").setDrawnPicture(filledPicture(30, 30, Qt::red));
        struct FocusWatch : QObject {
            int changes = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                changes += event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate;
                return false;
            }
        } focus;
        tk::qtWidget(t.window).installEventFilter(&focus);
        PaintWatch watch(t.window);
        t.window.show();
        ASSERT_TRUE(watch.waitForNext());
        QWidget other;
        other.resize(50, 50);
        other.show();
        auto activate = [](QWidget& w) {
            w.activateWindow();
            QElapsedTimer guard;
            guard.start();
            while (QApplication::activeWindow() != &w && guard.elapsed() < 10000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            return QApplication::activeWindow() == &w;
        };
        ASSERT_TRUE(activate(t.widget()));
        QCoreApplication::processEvents();
        const long painted = watch.paints;
        const int changes = focus.changes;
        ASSERT_TRUE(activate(other));
        ASSERT_TRUE(activate(t.widget()));
        ASSERT_TRUE(activate(other));
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(focus.changes - changes, 3) << "the window lost, gained and lost the focus";
        EXPECT_EQ(watch.paints, painted);
    }
    QApplication::setPalette(plain);
}

TEST(Window, LabelSizesItselfToItsText)
{
    TestWindow t{{.kind = Kind::Label, .name = "l", .left = 4, .top = 5, .content = "1", .font = {.height = 13}}};
    auto& label = t.window.find<tk::Label>("l");
    const int narrow = label.width();
    label.setText(QStringLiteral("1234567"));
    EXPECT_GT(label.width(), 3 * narrow);
    EXPECT_EQ(label.left(), 4);
    EXPECT_GE(label.height(), 13);
    label.setText(QString());
    EXPECT_EQ(label.width(), 0);
}

TEST(Window, FindsControlsByNameAndKind)
{
    TestWindow t{{.kind = Kind::Label, .name = "l", .content = "x"},
                 {.kind = Kind::Edit, .name = "e", .left = 1, .top = 2, .width = 65, .height = 21, .visible = false},
                 {.kind = Kind::Button, .name = "b", .width = 75, .height = 25, .content = "OK"}};
    EXPECT_EQ(t.window.find<tk::Label>("l").text(), QStringLiteral("x"));
    EXPECT_FALSE(t.window.find<tk::EditField>("e").visible());
    EXPECT_EQ(t.window.find<tk::EditField>("e").geometry(), QRect(1, 2, 65, 21));
    EXPECT_EQ(t.window.find<tk::Button>("b").caption(), QStringLiteral("OK"));
    EXPECT_THROW(t.window.find<tk::Sprite>("l"), std::logic_error);
    EXPECT_THROW(t.window.find<tk::Label>("nope"), std::logic_error);
}

// A window that is never shown never makes the Qt widgets of its edit fields and buttons; what was set on them
// before they are made is there when they are.
TEST(Window, EditFieldsAndButtonsAreMadeWhenFirstNeededWithWhatWasSetBefore)
{
    TestWindow t{{.kind = Kind::Edit, .name = "e", .left = 1, .top = 2, .width = 65, .height = 21, .visible = false},
                 {.kind = Kind::Button, .name = "b", .width = 75, .height = 25, .visible = false, .content = "OK"}};
    auto& edit = t.window.find<tk::EditField>("e");
    edit.setText(QStringLiteral("Anna"));
    EXPECT_EQ(edit.text(), QStringLiteral("Anna"));
    EXPECT_TRUE(tk::qtWidget(t.window).findChildren<QWidget*>().isEmpty());

    edit.setVisible(true);
    const auto edits = tk::qtWidget(t.window).findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0]->text(), QStringLiteral("Anna"));
    EXPECT_EQ(edits[0]->geometry(), QRect(1, 2, 65, 21));
    EXPECT_FALSE(edits[0]->isHidden());
    EXPECT_EQ(tk::qtWidget(t.window).findChildren<QPushButton*>().size(), 1) << "all of the window's widgets at once";
    EXPECT_TRUE(tk::qtWidget(t.window.find<tk::Button>("b")).isHidden());
}

TEST(Window, KeyDownDeliversVirtualKeyCodesWithAndWithoutModifiersAndOnRepeat)
{
    TestWindow t{};
    std::vector<int> keys;
    std::vector<bool> shifted;
    t.window.onKeyDown = [&](int key, tk::ShiftState shift) {
        keys.push_back(key);
        shifted.push_back(shift.shift);
    };
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool repeat;
    };
    const Press presses[] = {{Qt::Key_Left, Qt::NoModifier, false},      {Qt::Key_Up, Qt::ShiftModifier, false},
                             {Qt::Key_Right, Qt::ControlModifier, true}, {Qt::Key_Down, Qt::AltModifier, true},
                             {Qt::Key_A, Qt::NoModifier, false},         {Qt::Key_Tab, Qt::NoModifier, false},
                             {Qt::Key_Shift, Qt::ShiftModifier, false}};
    for (const Press& p : presses) {
        QKeyEvent event(QEvent::KeyPress, p.key, p.mods, QString(), p.repeat);
        QApplication::sendEvent(&tk::qtWidget(t.window), &event);
    }
    EXPECT_EQ(keys, (std::vector<int>{37, 38, 39, 40, 65, 9, 16}));
    // (For the Shift key itself Qt reports the state after the press; only the others are compared.)
    shifted.pop_back();
    EXPECT_EQ(shifted, (std::vector<bool>{false, true, false, false, false, false}));
}

TEST(Window, ErrorInAKeyHandlerIsReportedAndTheNextEventIsHandled)
{
    RecordingHost host;
    TestWindow t{};
    int handled = 0;
    t.window.onKeyDown = [&](int key, tk::ShiftState) {
        ++handled;
        if (key == 37)
            throw tk::Error(QStringLiteral("Die Bilddatei fehlt"));
    };
    t.window.keyDown(37);
    t.window.keyDown(38);
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(host.errors, (std::vector<QString>{QStringLiteral("Die Bilddatei fehlt")}));
}

TEST(Window, AWindowReportsTheSameErrorOnceAndANewWindowAgain)
{
    RecordingHost host;
    auto failing = [](tk::Window& window) {
        window.onKeyDown = [](int key, tk::ShiftState) {
            throw tk::Error(key == 37 ? QStringLiteral("Bild A fehlt") : QStringLiteral("Bild B fehlt"));
        };
    };
    {
        TestWindow t{};
        failing(t.window);
        t.window.keyDown(37);
        t.window.keyDown(37);
        t.window.keyDown(38);
        t.window.keyDown(37);
    }
    TestWindow again{};
    failing(again.window);
    again.window.keyDown(37);
    EXPECT_EQ(host.errors, (std::vector<QString>{QStringLiteral("Bild A fehlt"), QStringLiteral("Bild B fehlt"),
                                                 QStringLiteral("Bild A fehlt")}));
}

// Forgetting the shown errors lets the window report a text again, once more; another window's memory
// stays as it was. Errors from the window's controls (a button) count as the window's.
TEST(Window, AWindowThatForgetsItsShownErrorsReportsThemAgainOnce)
{
    RecordingHost host;
    TestWindow t{{.kind = Kind::Button, .name = "b", .left = 0, .top = 0, .width = 40, .height = 20}};
    TestWindow other{};
    const QString text = QStringLiteral("Bild A fehlt");
    t.window.onKeyDown = [&](int, tk::ShiftState) { throw tk::Error(text); };
    other.window.onKeyDown = t.window.onKeyDown;
    t.window.find<tk::Button>("b").onClick = [&] { throw tk::Error(text); };

    t.window.keyDown(37);
    other.window.keyDown(37);
    t.window.find<tk::Button>("b").click();
    EXPECT_EQ(host.errors.size(), 2u);

    t.window.shownErrors.forget();
    t.window.find<tk::Button>("b").click();
    t.window.keyDown(37);
    other.window.keyDown(37);
    EXPECT_EQ(host.errors, (std::vector<QString>(3, text)));
}

TEST(Window, InformationBoxGoesThroughTheHost)
{
    RecordingHost host;
    TestWindow t{};
    tk::showInformation(t.window, QStringLiteral("Hallo"));
    EXPECT_EQ(host.informations, (std::vector<QString>{QStringLiteral("Hallo")}));
}

// The real box, as at the end of a level: its text in the game's font, not the desktop's.
TEST(Window, TheInformationBoxSpeaksInTheGamesFont)
{
    QFont seen;
    bool found = false;
    const auto answerBox = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                const QList<QLabel*> labels = box->findChildren<QLabel*>();
                for (QLabel* label : labels)
                    if (label->text() == QStringLiteral("Dieses Level ist geschafft")) {
                        seen = label->font();
                        found = true;
                    }
                box->accept();
            }
    };
    QTimer::singleShot(0, answerBox);
    QTimer::singleShot(3000, answerBox); // a box that stays must fail the test, not hang it
    TestWindow t{};
    tk::showInformation(t.window, QStringLiteral("Dieses Level ist geschafft"));
    ASSERT_TRUE(found);
    EXPECT_EQ(seen.family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(seen.pixelSize(), tk::makeFont({}).pixelSize());
}

TEST(Window, ModalWindowRunsUntilClosedAndFocusesTheFirstVisibleEdit)
{
    TestWindow owner{};
    tk::Window second(tk::WindowFrame{{0, 0}, {100, 100}, QStringLiteral("Zwei"), {}}, &owner.window);
    const tk::ControlSpec controls[] = {
        {.kind = Kind::Edit, .name = "hidden", .width = 50, .height = 20, .visible = false},
        {.kind = Kind::Edit, .name = "shown", .top = 30, .width = 50, .height = 20},
    };
    second.build(controls);
    QWidget* focused = nullptr;
    QTimer::singleShot(0, [&] {
        focused = tk::qtWidget(second).focusWidget(); // the control that has the keyboard while the window is active
        second.close();
    });
    tk::showModal(second);
    EXPECT_EQ(focused, static_cast<QWidget*>(&tk::qtWidget(second.find<tk::EditField>("shown"))));
    EXPECT_FALSE(second.isVisible());
}

// As the highscore window: made before its owner is first shown, then shown modally over it; here its
// native window is made early too, before the owner has one. Qt's X11 platform writes the transient-for
// hint only for a dialog. It is modal by the toolkit's rule alone: Qt blocks no window, so the desktop's
// close still reaches the owner.
TEST(Window, AnOwnedWindowIsADialogTransientForItsOwnerAndBlocksNoWindowForQt)
{
    TestWindow owner{};
    tk::Window second(tk::WindowFrame{{0, 0}, {100, 100}, QStringLiteral("Zwei"), {}}, &owner.window);
    tk::qtWidget(second).winId();
    owner.window.show();
    QWindow* transientFor = nullptr;
    Qt::WindowModality modality = Qt::ApplicationModal;
    QWindow* qtModal = &*tk::qtWidget(owner.window).windowHandle();
    QTimer::singleShot(0, [&] {
        transientFor =
            tk::qtWidget(second).windowHandle() ? tk::qtWidget(second).windowHandle()->transientParent() : nullptr;
        modality = tk::qtWidget(second).windowHandle() ? tk::qtWidget(second).windowHandle()->modality()
                                                       : Qt::ApplicationModal;
        qtModal = QGuiApplication::modalWindow();
        second.close();
    });
    tk::showModal(second);
    ASSERT_NE(tk::qtWidget(owner.window).windowHandle(), nullptr);
    EXPECT_EQ(transientFor, tk::qtWidget(owner.window).windowHandle());
    EXPECT_EQ(modality, Qt::NonModal);
    EXPECT_EQ(qtModal, nullptr);
    EXPECT_EQ(tk::qtWidget(second).windowType(), Qt::Dialog); // no taskbar entry of its own
    EXPECT_EQ(tk::qtWidget(owner.window).windowType(), Qt::Window);
}

// The three things that open over the game window: the level-done box, an error box and the highscore
// window. Each opens over a shown main window and runs its own loop.
struct Opener {
    const char* what;
    std::function<void(tk::Window& main, tk::Window& second)> open;
};
const Opener kOpeners[] = {
    {"information box", [](tk::Window& main, tk::Window&) { tk::showInformation(main, QStringLiteral("Geschafft")); }},
    {"error box", [](tk::Window& main, tk::Window&) { tk::reportError(main, QStringLiteral("Bild fehlt")); }},
    {"modal window", [](tk::Window&, tk::Window& second) { tk::showModal(second); }},
};

// The top-level widget opened over the main window, once there is one.
QWidget* openOver(const tk::Window& main)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &tk::qtWidget(main) && w->isVisible())
            return w;
    return nullptr;
}

// Runs the main loop with `opener` opening its window at once and `whileOpen` called once that is shown;
// returns the loop's exit code (1 when the guard time ran out).
int runWithOpen(tk::Window& main, tk::Window& second, const Opener& opener,
                const std::function<void(QWidget&)>& whileOpen)
{
    main.show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* open = openOver(main)) {
            poll.stop();
            whileOpen(*open);
        }
    });
    poll.start(10);
    QTimer::singleShot(0, [&] { opener.open(main, second); });
    // A fault must fail the test, not hang it: what is still open is closed, so that its loop ends too.
    QTimer::singleShot(3000, [&] {
        if (QWidget* open = openOver(main))
            open->close();
        QCoreApplication::exit(1);
    });
    return QApplication::exec();
}

// What the desktop's close does: a close of the main window's native window, which Qt drops for a window
// blocked by a Qt-modal one.
TEST(Window, TheDesktopsCloseOfTheMainWindowEndsTheProgramWhileEachBoxOrModalWindowIsOpen)
{
    for (const Opener& opener : kOpeners) {
        SCOPED_TRACE(opener.what);
        TestWindow main{};
        tk::Window second(tk::WindowFrame{{0, 0}, {100, 100}, QStringLiteral("Zwei"), {}}, &main.window);
        QWindow* qtModal = &*tk::qtWidget(main.window).windowHandle();
        bool opened = false;
        const int result = runWithOpen(main.window, second, opener, [&](QWidget&) {
            opened = true;
            qtModal = QGuiApplication::modalWindow();
            tk::qtWidget(main.window).windowHandle()->close();
        });
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(opened);
        EXPECT_EQ(qtModal, nullptr);
        EXPECT_FALSE(main.window.isVisible());
        EXPECT_EQ(openOver(main.window), nullptr); // the box or window is gone with its loop
        EXPECT_TRUE(tk::programEnding());
        // Once the program is ending, a box shown by a handler that goes on returns at once.
        tk::showInformation(main.window, QStringLiteral("Nicht mehr"));
        EXPECT_EQ(openOver(main.window), nullptr);
    }
    EXPECT_FALSE(tk::programEnding()); // the closed main windows are gone
}

// Keys and clicks to the window beneath are dropped; the open one takes them, and activating the window
// beneath hands the activation back to it.
TEST(Window, WhileABoxOrModalWindowIsOpenTheWindowBeneathGetsNoKeysAndHandsBackTheActivation)
{
    for (const Opener& opener : kOpeners) {
        SCOPED_TRACE(opener.what);
        TestWindow main{};
        int mainKeys = 0;
        main.window.onKeyDown = [&](int, tk::ShiftState) { ++mainKeys; };
        tk::Window second(tk::WindowFrame{{0, 0}, {100, 100}, QStringLiteral("Zwei"), {}}, &main.window);
        int secondKeys = 0;
        second.onKeyDown = [&](int, tk::ShiftState) { ++secondKeys; };
        QWidget* top = nullptr;
        bool activeAgain = false;
        const int result = runWithOpen(main.window, second, opener, [&](QWidget& open) {
            top = &open;
            QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
            QApplication::sendEvent(&tk::qtWidget(main.window), &left);
            QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QApplication::sendEvent(&tk::qtWidget(second),
                                    &right); // beneath the boxes, the top one as the modal window
            tk::qtWidget(main.window).activateWindow();
            QTimer::singleShot(100, [&] {
                activeAgain = QApplication::activeWindow() == top;
                main.window.close();
            });
        });
        EXPECT_EQ(result, 0);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(mainKeys, 0);
        EXPECT_EQ(secondKeys, top == &tk::qtWidget(second) ? 1 : 0);
        EXPECT_TRUE(activeAgain);
    }
    // With nothing open, the key reaches the window again.
    TestWindow main{};
    int keys = 0;
    main.window.onKeyDown = [&](int, tk::ShiftState) { ++keys; };
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(&tk::qtWidget(main.window), &left);
    EXPECT_EQ(keys, 1);
}

TEST(Window, ClosingTheMainWindowEndsTheProgramsLoopAlsoFromInsideAModalWindow)
{
    TestWindow main{};
    tk::Window second(tk::WindowFrame{{0, 0}, {100, 100}, QStringLiteral("Zwei"), {}}, &main.window);
    main.window.show();
    bool modalReturned = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { main.window.close(); });
        tk::showModal(second); // a nested loop, as the highscore window runs
        modalReturned = true;
    });
    QTimer::singleShot(3000, [] { QCoreApplication::exit(1); }); // a fault must fail the test, not hang it
    const int result = QApplication::exec();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(modalReturned);
    EXPECT_FALSE(main.window.isVisible());
}

} // namespace
