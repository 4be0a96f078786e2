// The face and sizes of the game's texts.
#include "toolkit/Font.h"

namespace tk {

QFont makeFont(FontSpec spec)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(spec.height);
    font.setBold(spec.bold);
    return font;
}

} // namespace tk
