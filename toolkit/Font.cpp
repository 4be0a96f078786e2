// The face and sizes of the game's texts.
#include "toolkit/Font.h"

namespace tk {

QFont makeFont(FontSpec wanted)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(wanted.height);
    font.setBold(wanted.bold);
    return font;
}

} // namespace tk
