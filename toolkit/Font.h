// The face and sizes of the game's texts: a plain sans-serif face at fixed pixel heights.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace tk {

struct FontSpec {
    int height = 11; // character height in pixels
    bool bold = false;
};

// Liberation Sans where installed, else the platform's nearest sans-serif face. Each size is looked up once.
QFont makeFont(FontSpec wanted);

// Call before the application object is made: where the system's font configuration knows Liberation Sans in
// regular and bold, the font database holds those two files alone instead of every font of the system.
// Elsewhere nothing changes.
void useOnlyTheGamesFace();

} // namespace tk
