// The toolkit's modality: the open boxes and modal windows, and the program's end when the main window closes.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Modality.h"

#include "toolkit/ProgramEnd.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <vector>

namespace tk {

namespace {

// The toolkit's modality: the open boxes and modal windows, the top one last.
std::vector<QPointer<QWidget>> modalStack;

QWidget* topModal()
{
    while (!modalStack.empty() && !modalStack.back())
        modalStack.pop_back();
    return modalStack.empty() ? nullptr : modalStack.back().data();
}

// A widget of a window beneath the top modal one: neither the top modal window nor anything it owns.
bool beneathTopModal(QObject* receiver)
{
    auto* widget = qobject_cast<QWidget*>(receiver);
    QWidget* top = topModal();
    if (!widget || !top)
        return false;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == top)
            return false;
    return true;
}

// The top-level widget that a native window belongs to, if any.
QWidget* widgetOf(const QWindow* window)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

// Installed on the application while a box or modal window is open.
class ModalGuard : public QObject {
public:
    ModalGuard() { qApp->installEventFilter(this); }
    ~ModalGuard() override { qApp->removeEventFilter(this); }
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: return beneathTopModal(receiver);
        case QEvent::Close: {
            // The desktop's close reaches the native window (a QWindow), which then closes its widget. An owned
            // window's beneath the top one is refused; the main window's close ends the program.
            QWidget* widget = receiver->isWindowType() ? widgetOf(static_cast<QWindow*>(receiver)) : nullptr;
            if (widget && widget->parentWidget() && beneathTopModal(widget)) {
                event->ignore();
                return true;
            }
            return false;
        }
        case QEvent::WindowActivate:
            if (beneathTopModal(receiver) && static_cast<QWidget*>(receiver)->isWindow()) {
                QWidget* top = topModal();
                QTimer::singleShot(0, top, [top] {
                    if (top->isVisible() && !top->isActiveWindow()) {
                        top->raise();
                        top->activateWindow();
                    }
                });
            }
            return false;
        default: return false;
        }
    }
};

} // namespace

void runModalLoop(QWidget& window, QEventLoop& loop, const std::function<void()>& shown)
{
    if (programEnding())
        return;
    std::optional<ModalGuard> guard;
    if (!topModal())
        guard.emplace();
    const QPointer<QWidget> open(&window);
    modalStack.emplace_back(&window);
    window.show();
    window.raise();
    window.activateWindow();
    if (shown)
        shown();
    loop.exec();
    std::erase(modalStack, open);
    if (open)
        open->hide();
}

} // namespace tk
