// The face and sizes of the game's texts.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Font.h"

#include <QFileInfo>
#include <array>
#include <fontconfig/fontconfig.h>
#include <map>
#include <utility>

namespace tk {

namespace {

constexpr std::array kFaceFiles{"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                                "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"};

} // namespace

QFont makeFont(FontSpec wanted)
{
    // Copies of one QFont share its resolved face, so each size is matched against the database only once.
    static std::map<std::pair<int, bool>, QFont> made;
    const auto key = std::make_pair(wanted.height, wanted.bold);
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(wanted.height);
    font.setBold(wanted.bold);
    return made.emplace(key, font).first->second;
}

void useOnlyTheGamesFace()
{
    for (const char* file : kFaceFiles)
        if (!QFileInfo(QString::fromLatin1(file)).isFile())
            return;
    FcConfig* config = FcConfigCreate();
    if (!config)
        return;
    bool added = true;
    for (const char* file : kFaceFiles)
        added = added && FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file));
    if (added)
        FcConfigSetCurrent(config); // holds its own reference
    FcConfigDestroy(config);
}

} // namespace tk
