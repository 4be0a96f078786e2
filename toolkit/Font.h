// The face and sizes of the game's texts: a plain sans-serif face at fixed pixel heights.
#pragma once

#include <QFont>

namespace tk {

struct FontSpec {
    int height = 11; // character height in pixels
    bool bold = false;
};

// Liberation Sans where installed, else the platform's nearest sans-serif face.
QFont makeFont(FontSpec wanted);

} // namespace tk
