// A top-level window built from a fixed description. It paints its light controls (sprites, labels,
// bevels) itself in creation order, repainting only what changed; edit fields and buttons are real widgets.
#pragma once

#include "toolkit/Bevel.h"
#include "toolkit/Button.h"
#include "toolkit/Description.h"
#include "toolkit/EditField.h"
#include "toolkit/Label.h"
#include "toolkit/Sprite.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

class QEventLoop;
class QScreen;

namespace tk {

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

class Window : public QWidget, public Canvas {
public:
    // owner: the window that owns this one, or nullptr. An owned window is a dialog of its owner on the
    // desktop: transient for it, above it while shown, without a taskbar entry of its own.
    Window(const WindowFrame& frame, QWidget* owner);
    ~Window() override;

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

    // Repaints the given part of the client area at the next paint.
    void invalidate(const QRect& area) override { update(area); }

    // Shows the window and runs events until it is closed (used by showModal).
    void runModal();

    // Sends a key-down event to the handler exactly as a key press would.
    void keyDown(int key, ShiftState shift = {});

    // Each show puts the window at its fixed place, moved as little as needed to lie on its screen.
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Entry {
        std::string name;
        std::variant<Sprite*, Label*, Bevel*, EditField*, Button*> control;
    };

    std::vector<std::unique_ptr<Item>> items_; // painted, in creation order
    std::vector<std::unique_ptr<EditField>> edits_;
    std::vector<std::unique_ptr<Button>> buttons_;
    std::vector<Entry> controls_;
    FontSpec font_;
    QPoint place_;       // the fixed outer top-left corner
    QMargins frameGuess_; // the frame expected before the real one is known
    bool settling_ = false; // shown, and the window manager's frame may still arrive
    int shows_ = 0;
    QEventLoop* modalLoop_ = nullptr;

    // The screen holding the fixed place, else the one Qt gives the window.
    const QScreen* screenToOpenOn() const;
    void placeBeforeShow();
    void fitOnScreen();
};

// The virtual key code of a Qt key, 0 for keys without one.
int virtualKey(int qtKey);

} // namespace tk
