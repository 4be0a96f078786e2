// A top-level window built from a fixed description, painting its light controls itself.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Window.h"

#include "toolkit/EmbeddedPicture.h"
#include "toolkit/FrameClock.h"
#include "toolkit/Guarded.h"
#include "toolkit/ItemPainting.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/Modality.h"
#include "toolkit/Placement.h"
#include "toolkit/ProgramEnd.h"
#include "toolkit/Scale.h"
#include "toolkit/X11WindowManager.h"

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
#include <QWidget>
#include <QWindow>
#include <optional>

namespace tk {

// The Qt widget a window stands on: its events go to the window. An owned window's is a dialog of its owner's:
// Qt's X11 platform writes WM_TRANSIENT_FOR for dialogs only, and desktops list no dialog in their taskbars.
class Window::Widget final : public QWidget {
public:
    Widget(Window& window, QWidget* owner) : QWidget(owner, owner ? Qt::Dialog : Qt::WindowFlags()), window_(window) {}

    void setVisible(bool visible) override
    {
        if (visible)
            window_.beforeShow();
        QWidget::setVisible(visible);
    }

    // Below a ratio of 1 the widgets of the edit fields and buttons are drawn by the window's paint
    // (Window::paintWidgetsScaled), never by their own: their own paint would draw at a ratio of 1 at the wrong
    // place. A change of theirs has the window repaint their part, unless this turn of painting covers it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || window_.drawingWidgets_)
            return false;
        auto* child = static_cast<QWidget*>(watched);
        const QRegion asked = static_cast<QPaintEvent*>(event)->region().translated(child->mapTo(this, QPoint()));
        if (!window_.paintedThisTurn_.contains(asked.boundingRect()))
            update(asked);
        return true;
    }

protected:
    void paintEvent(QPaintEvent* event) override { window_.paint(event); }
    void keyPressEvent(QKeyEvent* event) override { window_.keyPress(event); }
    void closeEvent(QCloseEvent* event) override { window_.closing(event); }
    // Nothing the window shows marks the focus: gaining or losing it repaints nothing (Qt repaints it whole).
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

    bool event(QEvent* event) override
    {
        // A size that the game did not design, asked by a window manager (one asked for 65534 x 65534, which
        // would have cost gigabytes of pictures), is given back at once, before anything is painted at it.
        // Compared in device pixels: below a scale of 1 Qt maps the native size back to a pixel more than the
        // game's (346 x 270 at 75 % is 260 x 203, which Qt reads back as 347 x 271), and giving that size back
        // would send Qt's whole geometry along, whose place while the window manager takes the window over can
        // still be 0, 0 (the highscore window then opened there, its frame off the screen).
        if (event->type() == QEvent::Resize && deviceSize(size()) != deviceSize(window_.size_)) {
            resize(window_.size_);
            // Where the window manager keeps the native window larger all the same, the X server fills the
            // part beyond the game's with the window's colour, never with what the screen held there before.
            if (QGuiApplication::platformName() == QLatin1String("xcb"))
                fillUndrawnWith(winId(), palette().color(backgroundRole()), deviceSize(size()));
            return true;
        }
        if (event->type() == QEvent::Show && window_.onShown)
            QTimer::singleShot(0, this, [this] {
                if (window_.onShown && isVisible())
                    window_.onShown();
            });
        // Tab and Backtab are keys like any other here, not focus moves, while the window takes keys itself.
        if (event->type() == QEvent::KeyPress && window_.onKeyDown) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                window_.keyPress(key);
                return true;
            }
        }
        return QWidget::event(event);
    }

private:
    friend class Window;
    QSize deviceSize(QSize s) const
    {
        return {deviceLength(s.width(), devicePixelRatio()), deviceLength(s.height(), devicePixelRatio())};
    }
    Window& window_;
};

Window::Window(const WindowFrame& frame, Window* owner)
    : owner_(owner),
      widget_(new Widget(*this, owner ? owner->widget_.data() : nullptr)),
      place_(frame.place),
      size_(frame.clientSize),
      frameGuess_(designedFrame(frame.outerSize, frame.clientSize)),
      frames_(std::make_unique<FrameClock>([this] { paintPending(); }, [this] { return framePeriodMs(); }))
{
    Widget& w = *widget_;
    w.setWindowTitle(frame.caption);
    w.setBackgroundRole(QPalette::Button);
    // Nothing the window draws depends on whether it is active: its colours stay the active ones while it is
    // inactive. Where a desktop gives inactive windows other colours, Qt would otherwise repaint the whole window
    // each time it gains or loses the focus, and a part painted while inactive would not match the rest.
    QPalette colours = w.palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        const QBrush brush = colours.brush(QPalette::Active, r);
        colours.setBrush(QPalette::Active, r, brush);
        colours.setBrush(QPalette::Inactive, r, brush);
    }
    w.setPalette(colours);
    // The paint fills the background itself, and only where no opaque picture covers it.
    w.setAttribute(Qt::WA_OpaquePaintEvent);
    w.setFont(makeFont(frame.font));
    w.setFocusPolicy(Qt::StrongFocus);
    // The size is the game's alone: the desktop is told that the window cannot be resized, and a window
    // manager's request for another size is answered with this one (Widget::event).
    w.setFixedSize(frame.clientSize);
    w.move(frame.place);
}

Window::~Window()
{
    mainWindowBack(this);
    // The controls' widgets are the widget's children and go with it; the controls themselves go after.
    delete widget_.data();
}

QString Window::caption() const { return widget_->windowTitle(); }

void Window::setCaption(const QString& text) { widget_->setWindowTitle(text); }

void Window::show() { widget_->show(); }

void Window::hide() { widget_->hide(); }

bool Window::isVisible() const { return widget_ && widget_->isVisible(); }

void Window::close() { widget_->close(); }

QWidget& Window::widgetParent() { return *widget_; }

void Window::invalidate(const QRect& area)
{
    if (!isVisible() || area.isEmpty())
        return;
    dirty_.add(area);
    frames_->changed();
}

double Window::framePeriodMs() const
{
    const QScreen* screen = widget_->screen();
    return 1000.0 / (screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0);
}

void Window::paintPending()
{
    if (dirty_.empty()) {
        frames_->idle();
        return;
    }
    frames_->painted();
    // Painted and sent to the screen now, not on another turn of the event loop.
    widget_->repaint(dirty_.take());
}

void Window::build(std::span<const ControlSpec> controls)
{
    WidgetHost& host = *this; // what the edit fields and buttons ask of the window
    for (const ControlSpec& c : controls) {
        const QRect geometry(c.left, c.top, c.width, c.height);
        Entry entry{c.name, {}};
        switch (c.kind) {
        case Kind::Sprite: {
            auto sprite = std::make_unique<Sprite>(*this, geometry, c.visible, c.look);
            if (*c.content) {
                const QImage picture = embeddedPicture(QString::fromUtf8(c.content));
                if (picture.isNull())
                    throw std::logic_error(std::string("embedded picture missing: ") + c.content);
                sprite->setDrawnPicture(picture);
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
            edits_.push_back(std::make_unique<EditField>(host, geometry, c.font, c.visible));
            entry.control = edits_.back().get();
            if (widgetsCreated_) {
                edits_.back()->createWidget();
                drawWidgetsBelowOne();
            }
            break;
        case Kind::Button:
            buttons_.push_back(
                std::make_unique<Button>(host, geometry, QString::fromUtf8(c.content), c.font, c.visible));
            entry.control = buttons_.back().get();
            if (widgetsCreated_) {
                buttons_.back()->createWidget();
                drawWidgetsBelowOne();
            }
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
    drawWidgetsBelowOne();
}

void Window::drawWidgetsBelowOne()
{
    // Below a ratio of 1 the window's paint draws the widgets, with no background of their own (Widget::eventFilter).
    if (widget_->devicePixelRatio() >= 1)
        return;
    for (QWidget* control : widget_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isWindow())
            continue;
        control->setAttribute(Qt::WA_NoSystemBackground);
        control->installEventFilter(widget_);
    }
}

void Window::paint(QPaintEvent* event)
{
    QPainter painter(widget_);
    const qreal ratio = widget_->devicePixelRatio();
    // Qt's painter draws no finer than a device pixel: below a ratio of 1 it would draw at 1 and cut off the
    // window's right and bottom, so the paint applies Qt's own ratio itself, and draws the widgets too.
    if (ratio < 1)
        painter.scale(ratio, ratio);
    paintItems(painter, items_, event->region(), widget_->palette().brush(widget_->backgroundRole()), ratio);
    if (ratio < 1)
        paintWidgetsScaled(painter, event->region());
}

void Window::paintWidgetsScaled(QPainter& painter, const QRegion& region)
{
    // What this turn of painting covers: the widgets' own paints that follow within it ask for nothing more.
    if (paintedThisTurn_.isEmpty())
        QTimer::singleShot(0, widget_, [this] { paintedThisTurn_ = QRegion(); });
    paintedThisTurn_ += region;
    painter.setClipRegion(region);
    drawingWidgets_ = true;
    for (QWidget* child : widget_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child->isVisible() && region.intersects(child->geometry()))
            child->render(&painter, child->pos(), QRegion(), QWidget::DrawChildren);
    drawingWidgets_ = false;
}

void Window::keyDown(int key, ShiftState shift)
{
    if (onKeyDown)
        guarded(*this, [&] { onKeyDown(key, shift); });
}

void Window::keyPress(QKeyEvent* event)
{
    if (!onKeyDown) {
        event->ignore();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    keyDown(virtualKey(event->key()), ShiftState{.shift = mods.testFlag(Qt::ShiftModifier),
                                                 .ctrl = mods.testFlag(Qt::ControlModifier),
                                                 .alt = mods.testFlag(Qt::AltModifier)});
}

void Window::beforeShow()
{
    createWidgets();
    mainWindowBack(this);
    if (!widget_->isVisible())
        placeBeforeShow();
}

namespace {

// The frame a native window not yet shown will get, in device pixels, as far as it is told: a shown window's, one
// the platform knows at once, or what an X11 window manager answers; nothing where none of them tells it.
std::optional<QMargins> frameTold(const QWindow& handle)
{
    const QMargins known = handle.frameMargins();
    if (!known.isNull() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return inDevicePixels(known, handle.devicePixelRatio());
    return frameFromX11WindowManager(handle.winId());
}

} // namespace

void Window::placeBeforeShow()
{
    widget_->winId(); // the native window, not yet shown
    QWindow& handle = *widget_->windowHandle();
    // Where Qt scales, it tells the window manager a resize increment of the scale rounded (2 at 175 %) from a
    // base size (-2 there): with the base at the size itself, the one size a window manager can reach is that.
    // The increment itself stays: Qt makes it at least 1 x 1 at every scale and writes the hints in the same turn
    // as it maps the window, so no hints of the toolkit's could reach the window manager first.
    handle.setBaseSize(size_);
    const double scale = handle.devicePixelRatio();
    const std::optional<QMargins> frame = frameTold(handle);
    // The monitor: an owned window's owner's, else the one the desktop's windows open on, as the X server
    // tells it (the one the scale was chosen for) or Qt's primary screen.
    const bool withOwner = owner_ && owner_->isVisible();
    if (withOwner) {
        monitor_ = owner_->monitor_;
        available_ = owner_->available_;
    } else if (const std::optional<Desktop> x11 = desktopFromX11(widget_->winId())) {
        monitor_ = x11->screen;
        available_ = x11->available;
    } else if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        monitor_ = inDevicePixels(primary->geometry(), scale);
        available_ = inDevicePixels(primary->availableGeometry(), scale);
    }
    const Placed placed = placeWindow({.place = place_,
                                       .client = size_,
                                       .scale = scale,
                                       .frame = frame.value_or(inDevicePixels(frameGuess_, scale)),
                                       .monitor = monitor_,
                                       .available = available_,
                                       .ownerMoved = withOwner ? owner_->moved_ : QPoint(),
                                       .frameKnown = frame.has_value()});
    moved_ = placed.moved;
    widget_->setGeometry(placed.geometry);
}

void Window::runModal()
{
    QEventLoop loop;
    modalLoop_ = &loop;
    runModalLoop(*widget_, loop, [this] { focusFirstControl(); });
    modalLoop_ = nullptr;
}

void Window::focusFirstControl()
{
    // The keyboard goes to the first visible control in tab order that takes it.
    for (QWidget* w = widget_->nextInFocusChain(); w && w != widget_; w = w->nextInFocusChain()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == widget_) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

QWidget& Window::widget() const { return *widget_; }

void Window::closing(QCloseEvent* event)
{
    event->accept();
    if (modalLoop_)
        modalLoop_->quit();
    // Closing the main window quits every event loop, the nested loops of open boxes and modal windows
    // included, and the program's own; boxes and modal windows shown after it return at once.
    if (!owner_) {
        mainWindowClosed(this);
        QCoreApplication::exit(0);
    }
}

} // namespace tk
