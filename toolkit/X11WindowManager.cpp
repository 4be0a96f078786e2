// What an X11 window manager and the X server tell a window before it is shown.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/X11WindowManager.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <vector>
#include <xcb/xcb.h>

namespace tk {

namespace {

// How long an X11 window manager that offers to tell a frame before the window is mapped may take to answer.
constexpr auto kFrameAnswerWait = std::chrono::milliseconds(250);

template <class T>
std::unique_ptr<T, decltype(&std::free)> owned(T* p)
{
    return {p, &std::free};
}

xcb_connection_t* qtsConnection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const auto reply =
        owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a window's property of the given type; empty when it has none.
std::vector<uint32_t> property32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const auto reply = owned(xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 4096), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

xcb_window_t rootOf(xcb_connection_t* c, xcb_window_t window)
{
    const auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return geometry ? geometry->root : xcb_window_t{XCB_WINDOW_NONE};
}

// left, right, top, bottom
std::optional<QMargins> extentsOf(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents)
{
    const std::vector<uint32_t> e = property32(c, window, extents, XCB_ATOM_CARDINAL);
    if (e.size() != 4)
        return std::nullopt;
    return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]), static_cast<int>(e[3]));
}

// Waits for the PropertyNotify of `name` on `window` until the deadline; false when it does not come.
bool awaitProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                   std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        while (const auto event = owned(xcb_poll_for_event(c))) {
            if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (notify->window == window && notify->atom == name)
                return true;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        if (left <= 0 || xcb_connection_has_error(c) || ::poll(&p, 1, static_cast<int>(left)) < 0)
            return false;
    }
}

} // namespace

std::optional<QMargins> frameFromX11WindowManager(WId id)
{
    xcb_connection_t* qt = qtsConnection();
    if (!qt)
        return std::nullopt;
    const auto window = static_cast<xcb_window_t>(id);
    const xcb_window_t root = rootOf(qt, window);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    // A window manager names itself in a window of its own, which names itself again: a stale name left by
    // one that has gone names no window.
    const xcb_atom_t check = atom(qt, "_NET_SUPPORTING_WM_CHECK");
    const std::vector<uint32_t> manager = property32(qt, root, check, XCB_ATOM_WINDOW);
    if (manager.empty() || property32(qt, manager.front(), check, XCB_ATOM_WINDOW) != manager)
        return QMargins();
    const xcb_atom_t request = atom(qt, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = atom(qt, "_NET_FRAME_EXTENTS");
    const std::vector<uint32_t> supported = property32(qt, root, atom(qt, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    if (std::find(supported.begin(), supported.end(), request) == supported.end())
        return std::nullopt;

    // The answer is an event, and Qt's connection hands its events to Qt's own reader: the event is selected and
    // awaited on a connection of its own, to the server Qt's connection goes to. An answer given before (a
    // window shown again) is there at once.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> own(
        xcb_connect(x11 && x11->display() ? DisplayString(x11->display()) : nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(own.get()))
        return std::nullopt;
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(own.get(), window, XCB_CW_EVENT_MASK, &events);
    if (const std::optional<QMargins> known = extentsOf(own.get(), window, extents))
        return known;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(own.get(), 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(own.get());
    if (!awaitProperty(own.get(), window, extents, std::chrono::steady_clock::now() + kFrameAnswerWait))
        return std::nullopt;
    return extentsOf(own.get(), window, extents);
}

std::optional<Desktop> desktopFromX11(WId id)
{
    xcb_connection_t* c = qtsConnection();
    const xcb_window_t root = c ? rootOf(c, static_cast<xcb_window_t>(id)) : xcb_window_t{XCB_WINDOW_NONE};
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;
    return askDesktop(c, root);
}

void fillUndrawnWith(WId id, const QColor& colour, QSize drawn)
{
    xcb_connection_t* c = qtsConnection();
    if (!c)
        return;
    const auto window = static_cast<xcb_window_t>(id);
    const auto attributes = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    if (!attributes)
        return;
    // The pixel of the colour in the window's visual: each channel scaled into its mask.
    const xcb_visualtype_t* visual = nullptr;
    for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(c)); screen.rem > 0 && !visual; xcb_screen_next(&screen))
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem > 0 && !visual;
             xcb_depth_next(&depth))
            for (auto v = xcb_depth_visuals_iterator(depth.data); v.rem > 0; xcb_visualtype_next(&v))
                if (v.data->visual_id == attributes->visual && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                    visual = v.data;
                    break;
                }
    if (!visual)
        return;
    const auto channel = [](int value, uint32_t mask) {
        const uint32_t largest = mask >> std::countr_zero(mask);
        return (static_cast<uint32_t>(value) * largest / 255) << std::countr_zero(mask);
    };
    const uint32_t pixel = channel(colour.red(), visual->red_mask) | channel(colour.green(), visual->green_mask)
                           | channel(colour.blue(), visual->blue_mask);
    xcb_change_window_attributes(c, window, XCB_CW_BACK_PIXEL, &pixel);
    // A width or height of 0 clears to the window's edge.
    xcb_clear_area(c, 0, window, static_cast<int16_t>(drawn.width()), 0, 0, 0);
    xcb_clear_area(c, 0, window, 0, static_cast<int16_t>(drawn.height()), static_cast<uint16_t>(drawn.width()), 0);
    xcb_flush(c);
}

} // namespace tk
