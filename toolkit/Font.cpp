// The face and sizes of the game's texts.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/Font.h"

#include <QByteArray>
#include <array>
#include <fontconfig/fontconfig.h>
#include <map>
#include <utility>
#include <vector>

namespace tk {

namespace {

constexpr const char* kFamily = "Liberation Sans";
constexpr std::array kFaceStyles{"Regular", "Bold"};

// The files of the game's face, regular and bold, as the system's font configuration knows them (from its
// caches, without a scan); empty unless both are installed.
std::vector<QByteArray> filesOfTheFace()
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

struct GamesFace::Configuration {
    explicit Configuration(FcConfig* made) : config(made) {}
    ~Configuration() { FcConfigDestroy(config); }
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;
    FcConfig* config;
};

// The configuration of the game's face alone, made from the system's; null where the system lacks the face.
std::unique_ptr<GamesFace::Configuration> GamesFace::read()
{
    const std::vector<QByteArray> files = filesOfTheFace();
    if (files.empty())
        return nullptr;
    FcConfig* made = FcConfigCreate();
    if (!made)
        return nullptr;
    auto configuration = std::make_unique<Configuration>(made);
    for (const QByteArray& file : files)
        if (!FcConfigAppFontAddFile(made, reinterpret_cast<const FcChar8*>(file.constData())))
            return nullptr;
    return configuration;
}

GamesFace::GamesFace() : configuration_(std::async(std::launch::async | std::launch::deferred, &GamesFace::read)) {}

GamesFace::~GamesFace() = default;

// What it buys (bench): the face alone 0.4 MB, 7 to 8 % of the anonymous memory in play; its thread 3.4 ms, 8 %
// of the first frame on the screen.
void GamesFace::use()
{
    if (const auto configuration = configuration_.get())
        FcConfigSetCurrent(configuration->config); // holds its own reference
}

} // namespace tk
