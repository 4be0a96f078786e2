// A top-level window built from a fixed description, painting its light controls itself.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Window.h"

#include "facts/Keys.h"
#include "toolkit/Guarded.h"
#include "toolkit/Placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

namespace tk {

namespace {

// How long after a show the window manager's frame may still change the outer size.
constexpr int kSettleMs = 1000;

// The frame implied by a designed outer size around the client area: even sides, the rest on top.
QMargins designedFrame(const WindowFrame& frame)
{
    if (frame.outerSize.isEmpty())
        return {};
    const int side = std::max(0, (frame.outerSize.width() - frame.clientSize.width()) / 2);
    const int top = std::max(0, frame.outerSize.height() - frame.clientSize.height() - side);
    return {side, top, side, side};
}

} // namespace

// An owned window is a dialog: Qt's X11 platform writes WM_TRANSIENT_FOR for dialogs only, and desktops
// list no dialog in their taskbars.
Window::Window(const WindowFrame& frame, QWidget* owner)
    : QWidget(owner, owner ? Qt::Dialog : Qt::WindowFlags()),
      font_(frame.font),
      place_(frame.place),
      frameGuess_(designedFrame(frame))
{
    setWindowTitle(frame.caption);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(makeFont(frame.font));
    setFocusPolicy(Qt::StrongFocus);
    resize(frame.clientSize);
    move(frame.place);
    frame_.setSingleShot(true);
    frame_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frame_, &QTimer::timeout, this, [this] { paintPending(); });
}

Window::~Window() = default;

void Window::invalidate(const QRect& area)
{
    if (!isVisible() || area.isEmpty())
        return;
    pending_ += area;
    if (!frame_.isActive())
        scheduleFrame();
}

std::chrono::duration<double, std::milli> Window::framePeriod() const
{
    const qreal hz = screen() && screen()->refreshRate() > 1 ? screen()->refreshRate() : 60.0;
    return std::chrono::duration<double, std::milli>(1000.0 / hz);
}

void Window::scheduleFrame()
{
    // A frame is due one frame period after the last paint: everything invalidated until then goes out in
    // one paint. Due already: painted in this turn of the event loop. While the window's timer ticks, the
    // first tick after the frame is due paints it, and the frame timer is only a late safety net; when no
    // ticks come, the frame timer paints it exactly when due.
    using Ms = std::chrono::duration<double, std::milli>;
    const Ms wait = framePeriod() - Ms(std::chrono::steady_clock::now() - lastFrame_);
    if (wait.count() <= 0)
        frame_.start(0);
    else
        frame_.start(static_cast<int>(std::ceil(wait.count())) + tickPeriodMs_);
}

void Window::paintPending()
{
    frame_.stop();
    if (pending_.isEmpty())
        return;
    lastFrame_ = std::chrono::steady_clock::now();
    // Painted and sent to the screen now, not on another turn of the event loop.
    const QRegion area = std::exchange(pending_, QRegion());
    repaint(area);
}

void Window::setTickPeriod(int ms)
{
    if (ms == tickPeriodMs_)
        return;
    tickPeriodMs_ = ms;
    if (frame_.isActive()) {
        frame_.stop();
        scheduleFrame();
    }
}

void Window::tickDone()
{
    if (!pending_.isEmpty() && std::chrono::steady_clock::now() - lastFrame_ >= framePeriod())
        paintPending();
}

void Window::build(std::span<const ControlSpec> controls)
{
    for (const ControlSpec& c : controls) {
        const QRect geometry(c.left, c.top, c.width, c.height);
        Entry entry{c.name, {}};
        switch (c.kind) {
        case Kind::Sprite: {
            auto sprite = std::make_unique<Sprite>(*this, geometry, c.visible, c.look);
            if (*c.content) {
                const QImage picture = readBitmap(QString::fromUtf8(c.content));
                if (picture.isNull())
                    throw std::logic_error(std::string("embedded picture missing: ") + c.content);
                sprite->setPicture(picture);
            }
            entry.control = sprite.get();
            items_.push_back(std::move(sprite));
            break;
        }
        case Kind::Label: {
            auto label = std::make_unique<Label>(*this, geometry.topLeft(), QString::fromUtf8(c.content), c.font);
            label->setVisible(c.visible);
            entry.control = label.get();
            items_.push_back(std::move(label));
            break;
        }
        case Kind::Bevel: {
            auto bevel = std::make_unique<Bevel>(*this, geometry);
            entry.control = bevel.get();
            items_.push_back(std::move(bevel));
            break;
        }
        case Kind::Edit:
            edits_.push_back(std::make_unique<EditField>(*this, geometry, c.font, c.visible));
            entry.control = edits_.back().get();
            if (widgetsCreated_)
                edits_.back()->createWidget();
            break;
        case Kind::Button:
            buttons_.push_back(
                std::make_unique<Button>(*this, geometry, QString::fromUtf8(c.content), c.font, c.visible));
            entry.control = buttons_.back().get();
            if (widgetsCreated_)
                buttons_.back()->createWidget();
            break;
        }
        controls_.push_back(std::move(entry));
    }
}

void Window::createWidgets()
{
    if (widgetsCreated_)
        return;
    widgetsCreated_ = true;
    for (const Entry& entry : controls_) {
        if (auto* const* edit = std::get_if<EditField*>(&entry.control))
            (*edit)->createWidget();
        else if (auto* const* button = std::get_if<Button*>(&entry.control))
            (*button)->createWidget();
    }
}

void Window::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRegion& dirty = event->region();
    for (const auto& item : items_)
        if (item->visible() && dirty.intersects(item->geometry()))
            item->paint(painter);
}

void Window::keyDown(int key, ShiftState shift)
{
    if (onKeyDown)
        guarded(this, [&] { onKeyDown(key, shift); });
}

void Window::keyPressEvent(QKeyEvent* event)
{
    if (!onKeyDown) {
        QWidget::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    keyDown(virtualKey(event->key()), ShiftState{.shift = mods.testFlag(Qt::ShiftModifier),
                                                 .ctrl = mods.testFlag(Qt::ControlModifier),
                                                 .alt = mods.testFlag(Qt::AltModifier)});
}

bool Window::event(QEvent* event)
{
    if (settling_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        fitOnScreen();
    // Tab and Backtab are keys like any other here, not focus moves, while the window takes keys itself.
    if (event->type() == QEvent::KeyPress && onKeyDown) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void Window::setVisible(bool visible)
{
    if (visible)
        createWidgets();
    const bool showing = visible && !isVisible();
    if (showing)
        placeBeforeShow();
    QWidget::setVisible(visible);
    if (!showing || !isVisible())
        return;
    // A window manager decorates the window only now; its frame may make the window reach past the screen.
    settling_ = true;
    const int show = ++shows_;
    QTimer::singleShot(kSettleMs, this, [this, show] {
        if (show != shows_)
            return; // hidden and shown again meanwhile: that show settles by itself
        fitOnScreen();
        settling_ = false;
    });
}

const QScreen* Window::screenToOpenOn() const
{
    if (const QScreen* at = QGuiApplication::screenAt(place_))
        return at;
    return screen();
}

void Window::placeBeforeShow()
{
    winId(); // the native window, whose frame the platform may know already
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        frame = frameGuess_;
    const QSize outer = size().grownBy(frame);
    if (const QScreen* target = screenToOpenOn())
        move(placeOnScreen(place_, outer, target->availableGeometry()));
}

void Window::fitOnScreen()
{
    const QScreen* target = screenToOpenOn();
    if (!isVisible() || !target)
        return;
    const QRect outer = frameGeometry();
    const QPoint wanted = placeOnScreen(place_, outer.size(), target->availableGeometry());
    if (wanted != outer.topLeft())
        move(wanted);
}

void Window::runModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    // The keyboard goes to the first visible control in tab order that takes it.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == this) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec();
    modalLoop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
}

void Window::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (modalLoop_)
        modalLoop_->quit();
    // Closing the main window ends the program at once, also from inside a box or modal window.
    if (!parentWidget())
        QCoreApplication::exit(0);
}

int virtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return tasten::kLinks;
    case Qt::Key_Up: return tasten::kHoch;
    case Qt::Key_Right: return tasten::kRechts;
    case Qt::Key_Down: return tasten::kRunter;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

} // namespace tk
