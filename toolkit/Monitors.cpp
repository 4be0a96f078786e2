// What an X server tells of the desktop the game's windows open on.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Monitors.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcb_xrm.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace tk {

namespace {

// What libxcb hands out, freed when it goes out of scope.
template <class T>
std::unique_ptr<T, decltype(&std::free)> owned(T* p)
{
    return {p, &std::free};
}

using Resources = std::unique_ptr<xcb_xrm_database_t, decltype(&xcb_xrm_database_free)>;

double scaleFrom(const Resources& resources)
{
    char* value = nullptr;
    if (!resources || xcb_xrm_resource_get_string(resources.get(), "Xft.dpi", nullptr, &value) < 0 || !value)
        return 1;
    bool ok = false;
    const double dpi = QByteArray(owned(value).get()).trimmed().toDouble(&ok);
    return ok && dpi > 0 ? dpi / 96 : 1;
}

} // namespace

const Monitor* monitorToOpenOn(std::span<const Monitor> monitors)
{
    const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
    if (primary != monitors.end())
        return &*primary;
    return monitors.empty() ? nullptr : &monitors.front();
}

QRect freeArea(const QRect& monitor, const std::optional<QRect>& workArea)
{
    if (!workArea)
        return monitor;
    const QRect within = monitor & *workArea;
    return within.isEmpty() ? monitor : within;
}

double scaleFromResources(const QByteArray& resources)
{
    return scaleFrom(Resources(xcb_xrm_database_from_string(resources.constData()), &xcb_xrm_database_free));
}

Desktop askDesktop(xcb_connection_t* c, std::uint32_t root)
{
    const auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, root), nullptr));
    if (!geometry)
        return {};
    xcb_prefetch_extension_data(c, &xcb_randr_id);
    constexpr std::string_view kWorkArea = "_NET_WORKAREA";
    const xcb_intern_atom_cookie_t workAreaAtom =
        xcb_intern_atom(c, 1, static_cast<std::uint16_t>(kWorkArea.size()), kWorkArea.data());
    // Xft.dpi from the resources on the first screen's root window, where xrdb puts them and Qt reads them.
    Desktop desktop;
    desktop.scale = scaleFrom(Resources(xcb_xrm_database_from_default(c), &xcb_xrm_database_free));

    std::optional<xcb_randr_get_monitors_cookie_t> monitorsAsked;
    if (const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c, &xcb_randr_id); randr && randr->present) {
        xcb_discard_reply(c, xcb_randr_query_version(c, 1, 5).sequence); // monitors are RandR 1.5's
        monitorsAsked = xcb_randr_get_monitors(c, root, 1);
    }
    std::optional<QRect> workArea;
    if (const auto atom = owned(xcb_intern_atom_reply(c, workAreaAtom, nullptr)); atom && atom->atom) {
        const auto area = owned(
            xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
        if (area && area->format == 32 && xcb_get_property_value_length(area.get()) == 16) {
            const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(area.get()));
            workArea =
                QRect(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]));
        }
    }
    std::vector<Monitor> monitors;
    if (monitorsAsked) {
        if (const auto reply = owned(xcb_randr_get_monitors_reply(c, *monitorsAsked, nullptr))) {
            for (auto m = xcb_randr_get_monitors_monitors_iterator(reply.get()); m.rem > 0;
                 xcb_randr_monitor_info_next(&m))
                monitors.push_back({QRect(m.data->x, m.data->y, m.data->width, m.data->height), m.data->primary != 0});
        }
    }
    const Monitor* on = monitorToOpenOn(monitors);
    desktop.screen = on ? on->geometry : QRect(0, 0, geometry->width, geometry->height);
    desktop.available = freeArea(desktop.screen, workArea);
    return desktop;
}

} // namespace tk
