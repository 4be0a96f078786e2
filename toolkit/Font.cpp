// The face and sizes of the game's texts.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Font.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <map>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tk {

namespace {

constexpr const char* kFamily = "Liberation Sans";
constexpr std::array kFaceStyles{"Regular", "Bold"};
constexpr std::array kFaceFileNames{"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"};
// Where the distributions install the face: Debian and Ubuntu (fonts-liberation, fonts-liberation2), Fedora,
// Arch and openSUSE. Reading the system's font configuration to find it costs more than the rest of the start
// before the window is shown; a folder here is looked at first, and the configuration asked only where none holds it.
constexpr std::array kUsualFolders{
    "/usr/share/fonts/truetype/liberation/", "/usr/share/fonts/truetype/liberation2/",
    "/usr/share/fonts/liberation-sans/",     "/usr/share/fonts/liberation-sans-fonts/",
    "/usr/share/fonts/liberation/",          "/usr/share/fonts/truetype/",
};

// The face's files in the first usual folder that holds both; empty when none does.
std::vector<QByteArray> filesAtTheUsualPlace()
{
    for (const char* folder : kUsualFolders) {
        std::vector<QByteArray> files;
        for (const char* name : kFaceFileNames)
            if (const QByteArray file = QByteArray(folder) + name; ::access(file.constData(), R_OK) == 0)
                files.push_back(file);
        if (files.size() == kFaceFileNames.size())
            return files;
    }
    return {};
}

// The files of the game's face, regular and bold, as the system's font configuration knows them (from its
// caches, without a scan); empty unless both are installed.
std::vector<QByteArray> filesOfTheConfiguration()
{
    std::vector<QByteArray> files;
    FcConfig* system = FcInitLoadConfigAndFonts();
    if (!system)
        return files;
    for (const char* style : kFaceStyles) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
        FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style));
        FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet* found = FcFontList(system, pattern, wanted);
        FcChar8* file = nullptr;
        if (found && found->nfont > 0 && FcPatternGetString(found->fonts[0], FC_FILE, 0, &file) == FcResultMatch)
            files.emplace_back(reinterpret_cast<const char*>(file));
        if (found)
            FcFontSetDestroy(found);
        FcObjectSetDestroy(wanted);
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(system);
    if (files.size() != kFaceStyles.size())
        files.clear();
    return files;
}

// Whether one of the fonts holds the family in the style, as the font files name themselves.
bool holds(const FcFontSet* fonts, const char* style)
{
    auto named = [](FcPattern* font, const char* object, const char* wanted) {
        FcChar8* value = nullptr;
        for (int i = 0; FcPatternGetString(font, object, i, &value) == FcResultMatch; ++i)
            if (std::strcmp(reinterpret_cast<const char*>(value), wanted) == 0)
                return true;
        return false;
    };
    for (int i = 0; fonts && i < fonts->nfont; ++i)
        if (named(fonts->fonts[i], FC_FAMILY, kFamily) && named(fonts->fonts[i], FC_STYLE, style))
            return true;
    return false;
}

// A font configuration that holds the files alone, when they are the game's face in regular and bold; else null.
FcConfig* configurationOf(const std::vector<QByteArray>& files)
{
    if (files.empty())
        return nullptr;
    FcConfig* config = FcConfigCreate();
    if (!config)
        return nullptr;
    bool added = true;
    for (const QByteArray& file : files)
        added = added && FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.constData()));
    const FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
    if (!added
        || !std::all_of(kFaceStyles.begin(), kFaceStyles.end(), [&](const char* s) { return holds(fonts, s); })) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

} // namespace

QFont makeFont(FontSpec wanted)
{
    // Copies of one QFont share its resolved face, so each size is matched against the database only once.
    static std::map<std::pair<int, bool>, QFont> made;
    const auto key = std::make_pair(wanted.height, wanted.bold);
    if (const auto found = made.find(key); found != made.end())
        return found->second;
    QFont font(QString::fromLatin1(kFamily));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(wanted.height);
    font.setBold(wanted.bold);
    return made.emplace(key, font).first->second;
}

void useOnlyTheGamesFace()
{
    FcConfig* config = configurationOf(filesAtTheUsualPlace());
    if (!config)
        config = configurationOf(filesOfTheConfiguration());
    if (!config)
        return;
    FcConfigSetCurrent(config); // holds its own reference
    FcConfigDestroy(config);
}

} // namespace tk
