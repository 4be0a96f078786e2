// Prints the colours of a window's pixels as the X server holds them, one "rrggbb" a line, for the real-window
// checks: spiel_pixels <window id> <x> <y> [<x> <y>]... Exits 1 when a pixel cannot be read.
// SPDX-License-Identifier: GPL-3.0-or-later
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: spiel_pixels <window id> <x> <y> [<x> <y>]...\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "spiel_pixels: no display\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    int status = 0;
    for (int i = 2; i + 1 < argc; i += 2) {
        const auto x = static_cast<int16_t>(std::atoi(argv[i]));
        const auto y = static_cast<int16_t>(std::atoi(argv[i + 1]));
        xcb_get_image_reply_t* image =
            xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, 1, 1, ~0U), nullptr);
        if (!image || xcb_get_image_data_length(image) < 4) {
            std::printf("none\n");
            status = 1;
        } else {
            const uint8_t* bgrx = xcb_get_image_data(image); // 24-bit depth, little-endian
            std::printf("%02x%02x%02x\n", bgrx[2], bgrx[1], bgrx[0]);
        }
        std::free(image);
    }
    xcb_disconnect(c);
    return status;
}
