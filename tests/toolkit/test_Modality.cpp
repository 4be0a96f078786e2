// The toolkit's modality: while a box is open, the desktop's close of an owned window beneath it is dropped.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Dialogs.h"
#include "toolkit/WidgetAccess.h"
#include "toolkit/Window.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The box open over `main`, once there is one: a shown top-level widget that is neither window.
QWidget* boxOver(const tk::Window& main, const tk::Window& owned)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &tk::qtWidget(main) && w != &tk::qtWidget(owned) && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

// The desktop closes a window by a close of its native window (QWindow::close goes the same way as the
// desktop's close request). Beneath an open box such a close of an owned window is dropped, so that the
// window the box belongs to stays; once the box is gone, the same close closes it.
TEST(Modality, TheDesktopsCloseOfAnOwnedWindowBeneathABoxIsDroppedUntilTheBoxIsGone)
{
    tk::Window main(tk::WindowFrame{{0, 0}, {200, 200}, QStringLiteral("Haupt"), {}}, nullptr);
    tk::Window owned(tk::WindowFrame{{0, 0}, {100, 100}, QStringLiteral("Zwei"), {}}, &main);
    main.show();
    owned.show();
    bool visibleAfterClose = false;
    bool boxSeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = boxOver(main, owned);
        if (!box)
            return;
        poll.stop();
        boxSeen = true;
        tk::qtWidget(owned).windowHandle()->close();
        visibleAfterClose = owned.isVisible();
        box->close();
    });
    poll.start(10);
    QTimer::singleShot(0, [&] { tk::showInformation(main, QStringLiteral("Geschafft")); });
    QTimer guard;
    guard.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&guard, &QTimer::timeout, [&] { timedOut = true; });
    guard.start(3000);
    while (!boxSeen && !timedOut)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(boxSeen);
    EXPECT_TRUE(visibleAfterClose);
    ASSERT_TRUE(owned.isVisible());
    // The box is gone: the desktop's close closes the owned window.
    tk::qtWidget(owned).windowHandle()->close();
    EXPECT_FALSE(owned.isVisible());
}
