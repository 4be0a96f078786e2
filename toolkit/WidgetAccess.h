// The Qt widgets behind windows, edit fields and buttons (those made if not made yet): for the toolkit itself
// and for tests that look at focus, geometry, frames or typing. No layer above the toolkit includes this
// (tools/check-layers.sh).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Button.h"
#include "toolkit/EditField.h"
#include "toolkit/Window.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace tk {

struct WidgetAccess {
    static QWidget& widgetOf(const Window& window) { return window.widget(); }
};

inline QWidget& qtWidget(const Window& window) { return WidgetAccess::widgetOf(window); }
inline QLineEdit& qtWidget(const EditField& field) { return field.widget(); }
inline QPushButton& qtWidget(const Button& button) { return button.widget(); }

} // namespace tk
