// A top-level window built from a fixed description, painting its light controls itself.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Window.h"

#include "facts/Keys.h"
#include "toolkit/Guarded.h"
#include "toolkit/Modality.h"
#include "toolkit/Placement.h"
#include "toolkit/Scale.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>
#include <xcb/xcb.h>

namespace tk {

namespace {

// The frame implied by a designed outer size around the client area: even sides, the rest on top.
QMargins designedFrame(const WindowFrame& frame)
{
    if (frame.outerSize.isEmpty())
        return {};
    const int side = std::max(0, (frame.outerSize.width() - frame.clientSize.width()) / 2);
    const int top = std::max(0, frame.outerSize.height() - frame.clientSize.height() - side);
    return {side, top, side, side};
}

// How long an X11 window manager that offers to tell a frame before the window is mapped may take to answer.
constexpr auto kFrameAnswerWait = std::chrono::milliseconds(250);
constexpr auto kFrameAnswerPoll = std::chrono::milliseconds(2);

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a window's property of the given type; empty when it has none.
std::vector<uint32_t> property32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 4096), nullptr), &std::free);
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// The frame an X11 window manager will put around the native window, asked before it is mapped
// (_NET_REQUEST_FRAME_EXTENTS, answered in _NET_FRAME_EXTENTS), in the window's device pixels. No window
// manager: no frame. Nothing when the frame cannot be known before the window is shown: not on X11, or a
// window manager that does not offer to tell, or does not answer.
std::optional<QMargins> frameFromX11WindowManager(WId id)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return std::nullopt;
    const auto window = static_cast<xcb_window_t>(id);
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
    if (!geometry)
        return std::nullopt;
    const xcb_window_t root = geometry->root;
    // A window manager names itself in a window of its own, which names itself again: a stale name left by
    // one that has gone names no window.
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<uint32_t> manager = property32(c, root, check, XCB_ATOM_WINDOW);
    if (manager.empty() || property32(c, manager.front(), check, XCB_ATOM_WINDOW) != manager)
        return QMargins();
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    const std::vector<uint32_t> supported = property32(c, root, atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (std::find(supported.begin(), supported.end(), request) == supported.end())
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    const auto giveUp = std::chrono::steady_clock::now() + kFrameAnswerWait;
    do {
        // left, right, top, bottom
        if (const std::vector<uint32_t> e = property32(c, window, extents, XCB_ATOM_CARDINAL); e.size() == 4)
            return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                            static_cast<int>(e[3]));
        std::this_thread::sleep_for(kFrameAnswerPoll);
    } while (std::chrono::steady_clock::now() < giveUp);
    return std::nullopt;
}

// The part of the X screen free of panels in device pixels, as the window manager tells it (_NET_WORKAREA
// within the root window); nothing where not on X11.
std::optional<QRect> availableFromX11(WId id)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return std::nullopt;
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> window(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, static_cast<xcb_window_t>(id)), nullptr), &std::free);
    if (!window)
        return std::nullopt;
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> root(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window->root), nullptr), &std::free);
    if (!root)
        return std::nullopt;
    const QRect screen(0, 0, root->width, root->height);
    const std::vector<uint32_t> area = property32(c, window->root, atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    if (area.size() < 4)
        return screen;
    const QRect free = QRect(static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                             static_cast<int>(area[3]))
                       & screen;
    return free.isEmpty() ? screen : free;
}

// A rectangle of Qt's scaled pixels in device pixels, each edge where Qt puts it.
QRect inDevicePixels(const QRect& r, double scale)
{
    const int left = deviceLength(r.left(), scale);
    const int top = deviceLength(r.top(), scale);
    return {left, top, deviceLength(r.left() + r.width(), scale) - left,
            deviceLength(r.top() + r.height(), scale) - top};
}

// The number of pixels a rectangle covers, without overflow for any window.
qint64 pixels(const QRect& r) { return qint64(r.width()) * r.height(); }

// Rectangle tests as QRect's, inline: the paint and the invalidation ask them for every item and rectangle.
// Whether two rectangles share a pixel.
bool overlap(const QRect& a, const QRect& b)
{
    return !a.isEmpty() && !b.isEmpty() && a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom()
           && b.top() <= a.bottom();
}

// Whether outer holds every pixel of inner, a rectangle that is not empty.
bool holds(const QRect& outer, const QRect& inner)
{
    return outer.left() <= inner.left() && inner.right() <= outer.right() && outer.top() <= inner.top()
           && inner.bottom() <= outer.bottom();
}

// The smallest rectangle holding two rectangles that are not empty.
QRect bounds(const QRect& a, const QRect& b)
{
    return QRect(QPoint(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                 QPoint(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

// The number of pixels two overlapping rectangles cover together.
qint64 covered(const QRect& a, const QRect& b)
{
    const QRect shared(QPoint(std::max(a.left(), b.left()), std::max(a.top(), b.top())),
                       QPoint(std::min(a.right(), b.right()), std::min(a.bottom(), b.bottom())));
    return pixels(a) + pixels(b) - pixels(shared);
}

// The toolkit's modality: the open boxes and modal windows, the top one last.
std::vector<QPointer<QWidget>> modalStack;
// The main window that has been closed, while it stays closed: the program is ending.
const Window* closedMain = nullptr;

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
        case QEvent::Close:
            // The player closing an owned window beneath the top one; the main window's close ends the program.
            return event->spontaneous() && beneathTopModal(receiver)
                   && static_cast<QWidget*>(receiver)->parentWidget() != nullptr;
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

bool programEnding() { return closedMain != nullptr; }

// An owned window is a dialog: Qt's X11 platform writes WM_TRANSIENT_FOR for dialogs only, and desktops
// list no dialog in their taskbars.
Window::Window(const WindowFrame& frame, Window* owner)
    : QWidget(owner, owner ? Qt::Dialog : Qt::WindowFlags()),
      font_(frame.font),
      place_(frame.place),
      size_(frame.clientSize),
      frameGuess_(designedFrame(frame))
{
    setWindowTitle(frame.caption);
    setBackgroundRole(QPalette::Button);
    // Nothing the window draws depends on whether it is active: its colours stay the active ones while it is
    // inactive. Where a desktop gives inactive windows other colours, Qt would otherwise repaint the whole window
    // each time it gains or loses the focus, and a part painted while inactive would not match the rest.
    QPalette colours = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        const QBrush brush = colours.brush(QPalette::Active, r);
        colours.setBrush(QPalette::Active, r, brush);
        colours.setBrush(QPalette::Inactive, r, brush);
    }
    setPalette(colours);
    // The paint fills the background itself, and only where no opaque picture covers it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(makeFont(frame.font));
    setFocusPolicy(Qt::StrongFocus);
    // The size is the game's alone: the desktop is told that the window cannot be resized, and a window
    // manager's request for another size is answered with this one (event).
    setFixedSize(frame.clientSize);
    move(frame.place);
    frame_.setSingleShot(true);
    frame_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frame_, &QTimer::timeout, this, [this] { paintPending(); });
}

Window::~Window()
{
    if (closedMain == this)
        closedMain = nullptr;
}

void Window::invalidate(const QRect& area)
{
    if (!isVisible() || area.isEmpty())
        return;
    // Kept as rectangles until the paint, not as a region: a region allocates and merges bands on every
    // addition, and a frame gathers several steps of each figure. A rectangle that overlaps a kept one becomes
    // one with it where their bounding box adds at most an eighth to the pixels they cover (the steps of one
    // figure); the box may in turn swallow another.
    QRect added = area;
    for (std::size_t i = 0; i < pending_.size();) {
        const QRect& kept = pending_[i];
        if (!overlap(kept, added)) {
            ++i;
            continue;
        }
        const QRect box = bounds(kept, added);
        if (const qint64 both = covered(kept, added); pixels(box) - both <= both / 8) {
            added = box;
            pending_[i] = pending_.back();
            pending_.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    pending_.push_back(added);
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
    const Ms wait = nextFrame_ - std::chrono::steady_clock::now();
    if (wait.count() <= 0)
        frame_.start(0);
    else
        frame_.start(static_cast<int>(std::ceil(wait.count())) + tickPeriodMs_);
}

void Window::paintPending()
{
    frame_.stop();
    if (pending_.empty())
        return;
    // The frame period is looked up once a frame, not on every tick: the screen may change between frames.
    nextFrame_ = std::chrono::steady_clock::now()
                 + std::chrono::duration_cast<std::chrono::steady_clock::duration>(framePeriod());
    // Painted and sent to the screen now, not on another turn of the event loop.
    QRegion area;
    for (const QRect& rect : pending_)
        area += rect;
    pending_.clear();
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
    if (!pending_.empty() && std::chrono::steady_clock::now() >= nextFrame_)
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
    const QBrush background = palette().brush(backgroundRole());
    const qreal ratio = devicePixelRatio();
    const bool whole = ratio == std::floor(ratio);
    for (const QRect& rect : event->region()) {
        // One rectangle of the dirty region at a time: under a clip of one rectangle Qt copies or blends a
        // picture line by line, where a clip of many rectangles takes its slow general path.
        painter.setClipRect(rect);
        if (whole)
            paintParts(painter, rect, background);
        else
            paintWholeItems(painter, rect, background);
    }
}

void Window::paintParts(QPainter& painter, const QRect& rect, const QBrush& background) const
{
    // Nothing beneath the topmost item that covers the whole rectangle opaquely shows; without one, the
    // background lies beneath all.
    std::size_t first = items_.size();
    while (first > 0 && !(items_[first - 1]->visible() && holds(items_[first - 1]->opaqueArea(), rect)))
        --first;
    if (first == 0)
        painter.fillRect(rect, background);
    else
        --first;
    for (std::size_t i = first; i < items_.size(); ++i) {
        const Item& item = *items_[i];
        if (item.visible() && overlap(rect, item.geometry()))
            item.paint(painter, rect & item.geometry());
    }
}

void Window::paintWholeItems(QPainter& painter, const QRect& rect, const QBrush& background) const
{
    // Between device pixels a part of a picture would round its edges otherwise than the whole picture does:
    // the rectangle gets the background and every item over it whole, clipped to the rectangle, as a paint of
    // the whole window draws them.
    painter.fillRect(rect, background);
    for (const auto& item : items_)
        if (item->visible() && overlap(rect, item->geometry()))
            item->paint(painter, item->geometry());
}

void Window::keyDown(int key, ShiftState shift)
{
    if (onKeyDown)
        guarded(*this, [&] { onKeyDown(key, shift); });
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
    // A size that the game did not design, asked by a window manager (one asked for 65534 x 65534, which
    // would have cost gigabytes of pictures), is given back at once, before anything is painted at it.
    if (event->type() == QEvent::Resize && size() != size_) {
        resize(size_);
        return true;
    }
    if (event->type() == QEvent::Show && onShown)
        QTimer::singleShot(0, this, [this] {
            if (onShown && isVisible())
                onShown();
        });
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
    if (visible) {
        createWidgets();
        if (closedMain == this)
            closedMain = nullptr;
    }
    if (visible && !isVisible())
        placeBeforeShow();
    QWidget::setVisible(visible);
}

const QScreen* Window::screenToOpenOn() const
{
    if (const QScreen* at = QGuiApplication::screenAt(place_))
        return at;
    return screen();
}

QMargins Window::frameBeforeShow()
{
    winId(); // the native window, not yet shown
    QWindow* handle = windowHandle();
    const double scale = handle ? handle->devicePixelRatio() : 1.0;
    const auto scaled = [scale](const QMargins& m) {
        return QMargins(deviceLength(m.left(), scale), deviceLength(m.top(), scale), deviceLength(m.right(), scale),
                        deviceLength(m.bottom(), scale));
    };
    if (!handle)
        return scaled(frameGuess_);
    const QMargins known = handle->frameMargins();
    if (!known.isNull() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return scaled(known); // a shown window's frame, or a platform that tells it at once
    const std::optional<QMargins> asked = frameFromX11WindowManager(handle->winId());
    return asked ? *asked : scaled(frameGuess_);
}

void Window::placeBeforeShow()
{
    // In device pixels throughout: the frame a window manager draws is not scaled, and Qt rounds each
    // coordinate of the window on its own.
    const QMargins frame = frameBeforeShow();
    const double scale = windowHandle() ? windowHandle()->devicePixelRatio() : 1.0;
    const QScreen* target = screenToOpenOn();
    QRect available = target ? inDevicePixels(target->availableGeometry(), scale) : QRect();
    if (const std::optional<QRect> x11 = availableFromX11(winId()); x11 && !available.isEmpty())
        available &= *x11;
    const QSize client(deviceLength(size_.width(), scale), deviceLength(size_.height(), scale));
    const QPoint wanted(deviceLength(place_.x(), scale), deviceLength(place_.y(), scale));
    const auto* owner = dynamic_cast<const Window*>(parentWidget());
    const QPoint ownerMoved = owner && owner->isVisible() ? owner->moved_ : QPoint();
    const QPoint outer = placeOwned(wanted, client.grownBy(frame), ownerMoved, available);
    moved_ = outer - wanted;
    // The client area's place: the frame goes around it, so that the outer corner lands where it is wanted and
    // the far edges stay within the area.
    const QPoint inner = outer + QPoint(frame.left(), frame.top());
    if (available.isEmpty()) {
        setGeometry(QRect(QPoint(scaledStart(inner.x(), inner.x(), inner.x(), scale),
                                 scaledStart(inner.y(), inner.y(), inner.y(), scale)),
                          size_));
        return;
    }
    const int lastX = std::max(available.left() + frame.left(), available.right() + 1 - frame.right() - client.width());
    const int lastY =
        std::max(available.top() + frame.top(), available.bottom() + 1 - frame.bottom() - client.height());
    setGeometry(QRect(QPoint(scaledStart(inner.x(), available.left() + frame.left(), lastX, scale),
                             scaledStart(inner.y(), available.top() + frame.top(), lastY, scale)),
                      size_));
}

void Window::runModal()
{
    QEventLoop loop;
    modalLoop_ = &loop;
    runModalLoop(*this, loop, [this] { focusFirstControl(); });
    modalLoop_ = nullptr;
}

void Window::focusFirstControl()
{
    // The keyboard goes to the first visible control in tab order that takes it.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == this) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

void Window::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (modalLoop_)
        modalLoop_->quit();
    // Closing the main window quits every event loop, the nested loops of open boxes and modal windows
    // included, and the program's own; boxes and modal windows shown after it return at once.
    if (!parentWidget()) {
        closedMain = this;
        QCoreApplication::exit(0);
    }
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
