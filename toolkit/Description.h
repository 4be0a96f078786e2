// A window's fixed description: its controls in creation order, which is also their stacking order.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/Font.h"
#include "toolkit/Sprite.h"

namespace tk {

enum class Kind { Sprite, Label, Bevel, Edit, Button };

struct ControlSpec {
    Kind kind;
    const char* name;
    int left = 0;
    int top = 0;
    int width = 0; // sprites, bevels, edit fields, buttons; labels size themselves
    int height = 0;
    bool visible = true;
    SpriteLook look{};
    const char* content = ""; // a sprite's embedded picture (a resource path), a label's or button's caption
    FontSpec font{};
};

} // namespace tk
