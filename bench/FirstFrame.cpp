// The first frame as a player sees it: starts a program, watches the X display for the first map of its window,
// the first drawing on the screen inside that window after it, and the moment the drawings since the map cover
// the whole window (a picture sent through the socket arrives in several parts), and prints the three times
// from the start.
// Usage: spiel_first_frame [--name NAME] [--timeout SECONDS] -- PROGRAM [ARGUMENTS...]
// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

// X replies are allocated with malloc and handed over to the caller, so they go back through free,
// not delete. A failed request gives a null pointer, which each user tests before reading.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

double msSince(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

struct Options {
    std::string name = "program";
    double timeoutSeconds = 20;
    char** program = nullptr; // null-terminated, as exec wants it
};

// Options are read in pairs up to "--", and only that branch succeeds. With "--name a -- prog x"
// the program becomes argv + 4, the tail of argv itself, which already ends in the null pointer
// that execvp needs.
std::optional<Options> parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0 && i + 1 < argc) {
            o.program = argv + i + 1;
            return o;
        }
        // Both options take a value, so a last word standing alone is an error, and so is a "--"
        // with no program behind it.
        if (i + 1 >= argc)
            return std::nullopt;
        if (std::strcmp(argv[i], "--name") == 0)
            o.name = argv[++i];
        else if (std::strcmp(argv[i], "--timeout") == 0)
            o.timeoutSeconds = std::atof(argv[++i]);
        else
            return std::nullopt;
    }
    return std::nullopt;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // The 0 asks the server to create the atom if it does not exist yet, so the number is valid
    // before any program has used the name.
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The process id a window names as its owner (_NET_WM_PID), or 0.
pid_t ownerOf(xcb_connection_t* c, xcb_window_t window, xcb_atom_t pidAtom)
{
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    // The value is read as one 32-bit number, so a missing property, another format or fewer than
    // 4 bytes counts as no owner. The 0 returned then never equals the child's id, which is
    // positive in the parent.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return static_cast<pid_t>(*static_cast<const uint32_t*>(xcb_get_property_value(reply.get())));
}

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
    // Edges are half-open: an area at x 310 with width 803 ends at 1112, so a rectangle starting
    // at 1113 does not meet it.
    bool meets(const xcb_rectangle_t& r) const
    {
        return r.x < x + width && x < r.x + r.width && r.y < y + height && y < r.y + r.height;
    }
};

// Which pixels of a window the drawings on the screen have reached.
class Coverage {
public:
    // One flag per pixel, stored row by row in the window's own coordinates.
    explicit Coverage(const Area& window)
        : window_(window), reached_(static_cast<std::size_t>(window.width) * static_cast<std::size_t>(window.height))
    {}
    void add(const xcb_rectangle_t& r)
    {
        // The rectangle is clipped to the window and shifted to its origin. For a window at x 310
        // and width 803, a rectangle at x 300 and width 50 gives left 0 and right 350 - 310 = 40.
        // Without an overlap an end is not above its start, and the loops do nothing.
        const int left = std::max<int>(r.x, window_.x) - window_.x;
        const int right = std::min<int>(r.x + r.width, window_.x + window_.width) - window_.x;
        const int top = std::max<int>(r.y, window_.y) - window_.y;
        const int bottom = std::min<int>(r.y + r.height, window_.y + window_.height) - window_.y;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                // An element of vector<bool> is a temporary proxy, which a plain auto& cannot bind
                // to; writing through it sets the stored bit.
                auto&& pixel = reached_[static_cast<std::size_t>(y) * static_cast<std::size_t>(window_.width)
                                        + static_cast<std::size_t>(x)];
                // Only a pixel's first drawing is counted, so overlapping rectangles do not make
                // the window whole too early.
                count_ += pixel ? 0 : 1;
                pixel = true;
            }
    }
    bool whole() const { return count_ == reached_.size(); }

private:
    Area window_;
    std::vector<bool> reached_;
    std::size_t count_ = 0;
};

Area geometryOf(xcb_connection_t* c, xcb_window_t window)
{
    // The position is relative to the parent. For a child of the root it is therefore in the same
    // coordinates as the root's damage rectangles.
    const Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr),
                                            &std::free);
    return g ? Area{g->x, g->y, g->width, g->height} : Area{};
}

void end(pid_t child)
{
    ::kill(child, SIGTERM);
    int status = 0;
    // A signal can interrupt the wait, which is then repeated, so the child is reaped before the
    // function returns.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: spiel_first_frame [--name NAME] [--timeout SECONDS] -- PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, so the error is asked for
    // separately.
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "spiel_first_frame: no X display\n");
        return 1;
    }
    // The DAMAGE protocol wants the version negotiated before its other requests.
    const Reply<xcb_damage_query_version_reply_t> damageVersion(
        xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr), &std::free);
    // This data belongs to the connection and must not be freed, hence the plain pointer.
    const xcb_query_extension_reply_t* damageExtension = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damageVersion || !damageExtension || !damageExtension->present) {
        std::fprintf(stderr, "spiel_first_frame: the X server has no DAMAGE extension\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
    // Top-level windows are the root's children: their maps arrive as the root's substructure events. The
    // root's damage is every drawing on the screen, each rectangle reported as it happens.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_damage_damage_t damage = xcb_generate_id(c);
    xcb_damage_create(c, damage, root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    // Both are in force before the program starts.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    // Taken before the fork, so process creation and exec are part of all three times.
    const Clock::time_point started = Clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("spiel_first_frame: fork");
        return 1;
    }
    if (child == 0) {
        ::close(xcb_get_file_descriptor(c));
        ::execvp(options->program[0], options->program);
        // Reached only when exec fails. _Exit skips the exit handlers and stdio buffers copied
        // from the parent, which then reports status 127.
        std::perror("spiel_first_frame: exec");
        std::_Exit(127);
    }

    // The server assigns extension event numbers at run time, counted from first_event.
    const uint8_t damageNotify = damageExtension->first_event + XCB_DAMAGE_NOTIFY;
    const Clock::time_point giveUp =
        started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options->timeoutSeconds));
    // -1 means not seen yet. The values are filled in this order, and the later tests rely on it.
    double mappedMs = -1;
    double drawnMs = -1;
    double wholeMs = -1;
    Area window;
    std::optional<Coverage> reached;
    while (wholeMs < 0 && Clock::now() < giveUp) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(c), &std::free);
        if (!event) {
            // A null event means either an empty queue or a broken connection.
            if (xcb_connection_has_error(c))
                break;
            int status = 0;
            // This successful wait has reaped the child, so the return bypasses end(), which would
            // signal an id no longer the child's.
            if (::waitpid(child, &status, WNOHANG) == child) {
                std::fprintf(stderr, "spiel_first_frame: %s ended before its first frame (status %d)\n",
                             options->name.c_str(), WIFEXITED(status) ? WEXITSTATUS(status) : -1);
                return 1;
            }
            // Waiting at most 5 ms lets the loop notice the deadline or the child's end without
            // any X event.
            pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
            ::poll(&p, 1, 5);
            continue;
        }
        // The top bit only marks events sent by another client.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAP_NOTIFY && mappedMs < 0) {
            // Noted before the owner and geometry queries, whose round trips would otherwise be
            // added to the time.
            const double at = msSince(started);
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            // The program's own window, not one of another client on the same display.
            if (!map->override_redirect && ownerOf(c, map->window, pidAtom) == child) {
                mappedMs = at;
                window = geometryOf(c, map->window);
                reached.emplace(window);
            }
        } else if (type == damageNotify && mappedMs >= 0) {
            const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
            if (window.meets(notify->area)) {
                // One time serves both marks, so a single rectangle covering the window gives
                // equal drawn and whole times.
                const double at = msSince(started);
                if (drawnMs < 0)
                    drawnMs = at;
                reached->add(notify->area);
                if (reached->whole())
                    wholeMs = at;
            }
        }
    }
    // Success, timeout and a lost connection all come here with the child not yet reaped.
    end(child);
    xcb_disconnect(c);
    if (wholeMs < 0) {
        std::fprintf(stderr, "spiel_first_frame: %s: %s\n", options->name.c_str(),
                     mappedMs < 0  ? "no window mapped"
                     : drawnMs < 0 ? "nothing drawn after the map"
                                   : "the window was never drawn whole");
        return 1;
    }
    std::printf("FIRSTFRAME name=%s map_ms=%.2f drawn_ms=%.2f whole_ms=%.2f\n", options->name.c_str(), mappedMs,
                drawnMs, wholeMs);
    return 0;
}
