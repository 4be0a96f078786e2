// The game's pictures: those its window's description embeds, and the picture files it
// loads (the six car models, their heading letters, the path pattern, the game-over picture).
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bilddateien {

// The pictures the game window's description holds, embedded as Qt resources ":/pictures/<name>.pixels", each
// stored as its sprite draws it, so that the game shows and reads it where it lies in the binary. picgen
// writes each under its name, and the list of them that the build embeds.
inline constexpr const char* kSpielfeldBild = ":/pictures/Spielfeld.pixels";
inline constexpr const char* kAutoBild = ":/pictures/Auto.pixels";
inline constexpr const char* kHarryBild = ":/pictures/Harry.pixels";
inline constexpr const char* kOmaBild = ":/pictures/Oma.pixels";
inline constexpr const char* kPlayerBild = ":/pictures/Player.pixels";
inline constexpr const char* kHarrysAutoBild = ":/pictures/HarrysAuto.pixels";
inline constexpr const char* kHarrysAuto2Bild = ":/pictures/HarrysAuto2.pixels";
inline constexpr std::string_view kEmbeddedPrefix = ":/pictures/";
inline constexpr std::string_view kEmbeddedSuffix = ".pixels";

// How an embedded picture is stored: four 32-bit words in the machine's byte order (kStoredMagic, the width,
// the height, the form), then its rows top to bottom, width 32-bit pixels each (0xAARRGGBB), no padding.
inline constexpr std::uint32_t kStoredMagic = 0x4C585053u; // "SPXL" in memory on a little-endian machine
inline constexpr std::size_t kStoredHeaderBytes = 16;
enum class StoredForm : std::uint32_t {
    Opaque = 1, // every pixel opaque, alpha 0xFF
    Keyed = 2,  // the bottom-left pixel's colour fully transparent (0), the rest opaque: premultiplied alike
};

// The models in the game's order (model 1 to 6 of each row); the names are those of the picture files.
inline constexpr std::array<std::string_view, 6> kCarModels{"audi",      "bertone_bella",    "ferrari",
                                                            "mazda_rx7", "mercedes_a-class", "vw_beetle"};
// The player's car; the only model that also faces left.
inline constexpr std::string_view kPlayerModel = kCarModels[0];

// Heading letters of the files: O nose up, U nose down, R nose right (the three slot rows), L nose left.
inline constexpr std::array<char, 3> kSlotLetters{'O', 'U', 'R'};
inline constexpr char kLeftLetter = 'L';

// Relative to the working directory.
inline constexpr const char* kCarFolder = "Autos und Figuren";
inline constexpr const char* kGameOverFile = "GameOver.bmp";
// The game-over picture covers the whole window; its sprite keeps this size.
inline constexpr int kGameOverWidth = 801;
inline constexpr int kGameOverHeight = 537;

// "Autos und Figuren/<letter>_<model>.bmp", with the platform's separator written as '/'.
inline std::string carFile(char letter, std::string_view model)
{
    std::string path(kCarFolder);
    path += '/';
    path += letter;
    path += '_';
    path += model;
    path += ".bmp";
    return path;
}

} // namespace bilddateien
