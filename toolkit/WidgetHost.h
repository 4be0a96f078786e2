// What an edit field or a button needs of the window it lies on: the widget its Qt widget goes on, and the
// window's making of all its Qt widgets at once. Window implements it.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tk {

class Window;

class WidgetHost {
public:
    // The widget the controls' Qt widgets are children of.
    virtual QWidget& widgetParent() = 0;
    // The window whose errors their handlers report.
    virtual Window& hostWindow() = 0;
    // Makes the Qt widgets of all edit fields and buttons, in creation order, if not made yet.
    virtual void createWidgets() = 0;

protected:
    WidgetHost() = default;
    ~WidgetHost() = default;
    WidgetHost(const WidgetHost&) = default;
    WidgetHost& operator=(const WidgetHost&) = default;
};

} // namespace tk
