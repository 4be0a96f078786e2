// The highscore window's fixed layout.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scores/FHighscoreDescription.h"

namespace {

using tk::ControlSpec;
using tk::Kind;

// Builds the window's controls as one constant table, worked out at compile time from rank and
// column. The helper functions take a row's control names from zeile and its position from
// zeileTop, so that its labels and its name field share one top edge. kControls lists the results
// in creation order; highscoreControls hands out a view of it, and highscoreFrame describes the
// window around them.
constexpr tk::FontSpec kKopf{.height = 16, .bold = false};
constexpr tk::FontSpec kZeile{.height = 13, .bold = false};
constexpr tk::FontSpec kFeld{.height = 11, .bold = false};

// The labels stand 8 pixels to the right of their column's header, for example Platz at 32 and 40,
// Score at 240 and 248. The name field starts at 72, in line with its header and not with the
// labels.
constexpr int kPlatzLeft = 40;
constexpr int kLevelLeft = 184;
constexpr int kScoreLeft = 248;
constexpr int kEditLeft = 72;

constexpr const char* kPlatzText[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};

// Rows are 16 pixels apart: rank 1 is at 48, rank 10 at 48 + 16 * 9 = 192.
constexpr int zeileTop(int platz) { return 48 + 16 * (platz - 1); }
// Ranks count from 1. A rank outside 1 to 10 in kControls does not compile, because the index is
// evaluated in a constant expression.
constexpr const THighscoreZeile& zeile(int platz) { return kHighscoreZeilen[static_cast<std::size_t>(platz - 1)]; }

constexpr ControlSpec kopf(const char* name, int left, const char* text)
{
    return {.kind = Kind::Label, .name = name, .left = left, .top = 16, .content = text, .font = kKopf};
}

constexpr ControlSpec zeilenLabel(const char* name, int left, int platz, const char* text = "")
{
    return {.kind = Kind::Label, .name = name, .left = left, .top = zeileTop(platz), .content = text, .font = kZeile};
}

constexpr ControlSpec platzLabel(int platz)
{
    return zeilenLabel(zeile(platz).platz, kPlatzLeft, platz, kPlatzText[platz - 1]);
}
constexpr ControlSpec nameLabel(int platz) { return zeilenLabel(zeile(platz).name, kHighscoreNameLeft, platz); }
constexpr ControlSpec levelLabel(int platz) { return zeilenLabel(zeile(platz).level, kLevelLeft, platz); }
constexpr ControlSpec scoreLabel(int platz) { return zeilenLabel(zeile(platz).score, kScoreLeft, platz); }

// Hidden until a new result lands in its row; the last row's field is only 16 pixels high.
constexpr ControlSpec nameEdit(int platz)
{
    // A field 21 pixels high reaches into the next row: rank 1 covers 48 to 69, while rank 2
    // starts at 64.
    return {.kind = Kind::Edit,
            .name = zeile(platz).edit,
            .left = kEditLeft,
            .top = zeileTop(platz),
            .width = 65,
            .height = platz == 10 ? 16 : 21,
            .visible = false,
            .font = kFeld};
}

// The layout's own creation order, which within a column is not rank order.
// Laid out by hand, as a picture or a table: the formatter leaves it alone.
// clang-format off
constexpr ControlSpec kControls[] = {
    kopf("LPlatz", 32, "Platz"),
    platzLabel(1), platzLabel(2), platzLabel(3), platzLabel(4), platzLabel(5),
    platzLabel(6), platzLabel(7), platzLabel(8), platzLabel(9), platzLabel(10),
    kopf("LName", 72, "Name"),
    nameLabel(9), nameLabel(8), nameLabel(7), nameLabel(6), nameLabel(5),
    nameLabel(4), nameLabel(3), nameLabel(2), nameLabel(10), nameLabel(1),
    kopf("LLevel", kHighscoreLevelKopfLeft, "Level"),
    levelLabel(9), levelLabel(8), levelLabel(7), levelLabel(6), levelLabel(5),
    levelLabel(4), levelLabel(3), levelLabel(2), levelLabel(10), levelLabel(1),
    kopf("LScore", 240, "Score"),
    scoreLabel(9), scoreLabel(8), scoreLabel(7), scoreLabel(6), scoreLabel(5),
    scoreLabel(3), scoreLabel(10), scoreLabel(1), scoreLabel(4), scoreLabel(2),
    // Tab order: 1, 2, 5, 4, 3, 6 to 10, then the button.
    nameEdit(1), nameEdit(2), nameEdit(5), nameEdit(4), nameEdit(3),
    nameEdit(6), nameEdit(7), nameEdit(8), nameEdit(9), nameEdit(10),
    {.kind = Kind::Button, .name = "BOK", .left = 136, .top = 224, .width = 75, .height = 25, .visible = false,
     .content = "OK", .font = kFeld},
};
// clang-format on

static_assert(std::size(kControls) == 44 + 10 + 1);

} // namespace

tk::WindowFrame highscoreFrame()
{
    // The outer size is 8 pixels wider and 28 higher than the client area. Neither is derived from
    // the other, so change them together.
    return {.place = {516, 281},
            .clientSize = {346, 270},
            .caption = QStringLiteral("Highscores"),
            .font = {.height = 11},
            .outerSize = {354, 298}};
}

// The span views a constant with static storage, so it stays valid after the call.
std::span<const tk::ControlSpec> highscoreControls() { return kControls; }
