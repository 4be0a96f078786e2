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

// Call before the application object is made: where Liberation Sans is installed in regular and bold (at a
// distribution's usual place, else wherever the system's font configuration has it), the font database holds
// those two faces alone instead of every font of the system, so that it is built from two files and not from a
// scan of them all, and the system's configuration is not read at all where the usual place holds them.
// Elsewhere nothing changes.
void useOnlyTheGamesFace();

} // namespace tk
