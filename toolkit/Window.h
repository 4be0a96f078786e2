// A top-level window built from a fixed description. It paints its light controls (sprites, labels, bevels)
// itself in creation order, repainting only what changed and at most once per frame of its screen; edit fields
// and buttons are real widgets. The Qt widget it stands on is its own: no layer above the toolkit sees it.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Bevel.h"
#include "toolkit/Button.h"
#include "toolkit/Description.h"
#include "toolkit/DirtyRects.h"
#include "toolkit/EditField.h"
#include "toolkit/Guarded.h"
#include "toolkit/Label.h"
#include "toolkit/Sprite.h"
#include "toolkit/WidgetHost.h"

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

class QCloseEvent;
class QEventLoop;
class QKeyEvent;
class QPaintEvent;
class QPainter;
class QScreen;

namespace tk {

class FrameClock;

// The modifier keys held during a key press.
struct ShiftState {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

struct WindowFrame {
    QPoint place;     // outer top-left corner on the screen
    QSize clientSize; // the area the controls lie on
    QString caption;
    FontSpec font{};
    // The outer size as designed, frame and title bar included: the frame it implies stands in for the
    // real one until a window manager has decorated the window. Empty: no frame expected.
    QSize outerSize{};
};

class Window : public Canvas, private WidgetHost {
public:
    // owner: the window that owns this one, or nullptr. An owned window is a dialog of its owner on the
    // desktop: transient for it, above it while shown, without a taskbar entry of its own.
    Window(const WindowFrame& frame, Window* owner);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the controls of a description, in its order, above those created before.
    void build(std::span<const ControlSpec> controls);

    // The control of the given name and kind; throws std::logic_error if there is none.
    template <class Control>
    Control& find(const char* name) const
    {
        for (const auto& entry : controls_)
            if (entry.name == name)
                if (auto* control = std::get_if<Control*>(&entry.control))
                    return **control;
        throw std::logic_error(std::string("no such control: ") + name);
    }

    // Key-down event: the virtual key code of the key (left 37, up 38, right 39, down 40) and the modifiers.
    std::function<void(int key, ShiftState shift)> onKeyDown;
    // Runs each time the window has been shown, on the next turn of the event loop after the show: a box
    // opened then stands over the window.
    std::function<void()> onShown;

    // The text of the title bar.
    QString caption() const;
    void setCaption(const QString& text);

    // Each show makes the edit fields' and buttons' widgets first, then puts the window at its fixed place,
    // moved as little as needed to lie on its screen with its frame; an owned window first moves by as much
    // as its owner was moved. A shown window is never moved by the toolkit.
    void show();
    void hide();
    bool isVisible() const;
    // Closes it as its close button does: the main window's close ends the program (programEnding).
    void close();

    // Repaints the given part of the client area in the next frame of the screen. Everything invalidated
    // until then is painted together, in the state it has by then; a hidden window keeps nothing, since
    // showing it paints it whole.
    void invalidate(const QRect& area) override;
    // Hands what is waiting for the next frame to the paint now, without waiting for the frame.
    void paintPending();
    // When its frames are painted; the window's timer tells it of its ticks.
    FrameClock& frameClock() { return *frames_; }

    // Sends a key-down event to the handler exactly as a key press would.
    void keyDown(int key, ShiftState shift = {});

    // Shows the window as the top modal one and runs events until it is closed (used by showModal).
    void runModal();

    // The error texts reported for this window and its controls, each shown once (reportError).
    ShownErrors shownErrors;

private:
    class Widget;
    friend class Widget;
    friend struct WidgetAccess; // the Qt widget, for the toolkit itself and the tests (WidgetAccess.h)
    QWidget& widget() const;

    // What its edit fields and buttons ask of it (WidgetHost): their widgets' parent, its errors, and the
    // making of all their widgets at once, in creation order, if not made yet.
    void createWidgets() override;
    QWidget& widgetParent() override;
    Window& hostWindow() override { return *this; }

    struct Entry {
        std::string name;
        std::variant<Sprite*, Label*, Bevel*, EditField*, Button*> control;
    };

    // What the widget's events do.
    void paint(QPaintEvent* event);
    void paintWidgetsScaled(QPainter& painter, const QRegion& region);
    void drawWidgetsBelowOne(); // the edit fields' and buttons' widgets drawn by the window's paint below 1
    void keyPress(QKeyEvent* event);
    void closing(QCloseEvent* event);
    void beforeShow();

    void placeBeforeShow();
    void focusFirstControl();
    double framePeriodMs() const;

    Window* owner_;
    QPointer<Widget> widget_;                  // goes with the owner's widget if the owner goes first
    std::vector<std::unique_ptr<Item>> items_; // painted, in creation order
    std::vector<std::unique_ptr<EditField>> edits_;
    std::vector<std::unique_ptr<Button>> buttons_;
    std::vector<Entry> controls_;
    QPoint place_;   // the fixed outer top-left corner
    QSize size_;     // the client area's size, the only one the window takes
    QPoint moved_{}; // how far the last show moved the window from place_ to fit it on its screen, in device pixels
    QRect monitor_, available_; // the monitor the last show opened it on and its free part, in device pixels
    QMargins frameGuess_;       // the frame expected where the platform cannot tell it before the window is shown
    QEventLoop* modalLoop_ = nullptr;
    bool widgetsCreated_ = false;
    // Below a ratio of 1: the window's paint is drawing the widgets; what this turn of painting covers.
    bool drawingWidgets_ = false;
    QRegion paintedThisTurn_;
    DirtyRects dirty_; // invalidated since the last frame
    std::unique_ptr<FrameClock> frames_;
};

} // namespace tk
