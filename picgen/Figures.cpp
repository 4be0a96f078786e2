// The figures held in the game window: Harry, Oma, the walker and Harry's cars.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/Figures.h"

#include "picgen/Art.h"

#include <array>

namespace picgen {

namespace {

// Turns small hand-drawn letter maps into the game's figures. Each figure pairs a list of inks,
// tying a letter to a colour, with an array of strings in which one character is one pixel; the
// draw functions hand both to fromArt and return the image. Letters are case-sensitive and belong
// to their own list: 'm' is a mouth for Harry and the walker but jacket shading for Oma. The maps
// and inks are constants, so the draw functions can be called in any order. drawAll marks these
// pictures as keyed, so stored() later makes every pixel matching the bottom-left one transparent.
constexpr Ink kSkin{'S', qRgb(240, 192, 152)};
// Besides shading the faces, this ink draws Oma's legs and the walker's neck, so a change here
// shows in more than the chins.
constexpr Ink kSkinShade{'s', qRgb(204, 148, 114)};
constexpr Ink kEye{'E', qRgb(30, 30, 34)};
// The four shared inks head the lists of Harry, Oma and the walker, so recolouring one changes all
// three, and their letters are taken there. This one also draws Harry's belt and the nose of Oma's
// dog. The car has its own 'K'.
constexpr Ink kShoe{'K', qRgb(26, 26, 28)};

// Laid out by hand, as a picture or a table: the formatter leaves it alone.
// clang-format off
constexpr std::array kHarryInks{
    kSkin, kSkinShade, kEye, kShoe,
    Ink{'C', qRgb(34, 64, 170)},   Ink{'c', qRgb(18, 34, 100)},   // cap, its peak
    Ink{'Y', qRgb(232, 200, 48)},                                  // badge and buttons
    Ink{'J', qRgb(138, 22, 34)},   Ink{'j', qRgb(92, 12, 22)},    // jacket
    Ink{'U', qRgb(44, 76, 176)},   Ink{'u', qRgb(28, 48, 124)},   // trousers
    Ink{'N', qRgb(10, 10, 10)},                                    // baton
    Ink{'h', qRgb(96, 62, 30)},    Ink{'m', qRgb(164, 72, 62)},   // hair, mouth
};
// Counting from 0, the baton fills columns 21 and 22 in rows 1 to 6, with a hand pixel on either
// side in row 6. The sleeve then steps left from column 21 in row 8 to column 19 in row 12 and
// meets the shoulder in row 13, so moving the baton means moving the whole arm.
constexpr std::array<std::string_view, 30> kHarry{
    "..............................",
    ".....................NN.......",
    ".....................NN.......",
    "..........cCCCCc.....NN.......",
    ".........CCCCCCCC....NN.......",
    ".........CCCYYCCC....NN.......",
    "........cccccccccc..SNNS......",
    ".........hSSSSSSh...SSSS......",
    ".........SESSSSES....jJJ......",
    ".........SSSSSSSS....jJJ......",
    ".........sSSmmSSs...jJJ.......",
    "..........sSSSSs....jJJ.......",
    "...........sSSs....jJJ........",
    "......JJJJJJJJJJJJJJJ.........",
    ".....JJJJJJJYJJJJJjj..........",
    ".....JJJJJJJJJJJJJj...........",
    ".....JJ.JJJJYJJJJj............",
    ".....jJ.JJJJJJJJJj............",
    ".....jJ.JJJJYJJJJj............",
    ".....jJ.JJJJJJJJJj............",
    ".....SS.KKKKKKKKKK............",
    ".....SS.UUUUUUUUUU............",
    "........UUUUUUUUUu............",
    "........UUUUuuUUUu............",
    "........UUUU..UUUu............",
    "........UUUU..UUUu............",
    "........UUUU..UUUu............",
    "........UUUU..UUUu............",
    ".......KKKKK..KKKKK...........",
    "..............................",
};

// Her hair stops at 240 rather than full white. stored() compares whole colours with the
// bottom-left pixel, so an ink equal to the background there would turn into holes in the figure.
constexpr std::array kOmaInks{
    kSkin, kSkinShade, kEye, kShoe,
    Ink{'W', qRgb(240, 240, 240)}, Ink{'w', qRgb(204, 204, 210)},  // hair
    Ink{'M', qRgb(204, 30, 150)},  Ink{'m', qRgb(140, 16, 104)},   // jacket
    Ink{'A', qRgb(52, 62, 132)},   Ink{'a', qRgb(168, 176, 214)},  // skirt stripes
    Ink{'B', qRgb(122, 80, 40)},                                    // stick
    Ink{'O', qRgb(234, 136, 36)},  Ink{'o', qRgb(178, 92, 20)},    // dog
    Ink{'l', qRgb(150, 30, 30)},                                    // lead
};
// The lead moves one column left per row, from column 10 beside the hand in row 17 to column 5 at
// the dog in row 22. The array size is fixed at 30, but a missing row still compiles and leaves an
// empty string at the end.
constexpr std::array<std::string_view, 30> kOma{
    "..............................",
    "..............................",
    "...............wWWw...........",
    "..............wWWWWw..........",
    ".............wWWWWWWw.........",
    ".............WSSSSSSW.........",
    ".............WSESSESW.........",
    ".............wSSSSSSw.........",
    "..............sSssSs..........",
    "...............sSSs...........",
    ".............MMMMMMMM.........",
    "............MMMMMMMMMM........",
    "...........MMmMMMMMMmMM.......",
    "...........MM.MMMMMM.MM.......",
    "...........MM.MMMMMM.MM.......",
    "...........MM.MMMMMM.MM.B.....",
    "...........SS.MMMMMM.SSBB.....",
    "..........lSS.AaAaAa.SSB......",
    ".........l....AaAaAa...B......",
    "........l....AaAaAaAa..B......",
    ".......l....AaAaAaAaA..B......",
    "...oo.l.....AaAaAaAaA..B......",
    "..OOOl...o..AaAaAaAaA..B......",
    ".KOEOl...O.....ss.ss...B......",
    "..OOOOOOOO.....ss.ss...B......",
    "....OOOOOO.....ss.ss...B......",
    "....oOOOOo....KKK.KKK..B......",
    "....OO..OO....................",
    "....oo..oo....................",
    "..............................",
};

constexpr std::array kWalkerInks{
    kSkin, kSkinShade, kEye, kShoe,
    Ink{'H', qRgb(44, 32, 26)},                                    // hair
    Ink{'P', qRgb(246, 150, 190)}, Ink{'p', qRgb(214, 110, 156)},  // jumper
    Ink{'R', qRgb(222, 30, 30)},   Ink{'q', qRgb(230, 70, 84)},     // sun: a disc with softened corners
    Ink{'r', qRgb(240, 112, 34)},                                   // and eight rays around it
    Ink{'T', qRgb(122, 76, 40)},   Ink{'t', qRgb(86, 52, 26)},     // trousers
    Ink{'m', qRgb(164, 72, 62)},                                    // mouth
};
// The sun's disc spans columns 11 to 16 and rows 13 to 18, with 'q' at its four corners. The rays
// close an 8 by 8 square around it: a pair of pixels in the middle of each side and a single one
// at each corner.
constexpr std::array<std::string_view, 30> kWalker{
    "..............................",
    "..............................",
    "...........HHHHHH.............",
    "..........HHHHHHHH............",
    ".........HHHHHHHHHH...........",
    ".........HHSSSSSSHH...........",
    ".........HSSSSSSSSH...........",
    ".........SSESSSSESS...........",
    "..........SSSSSSSS............",
    "..........sSSmmSSs............",
    "...........sSSSSs.............",
    ".............ss...............",
    ".........PrPPrrPPrP...........",
    "........PPPPqRRqPPPP..........",
    ".......PPPPRRRRRRPPPP.........",
    ".......PPPrRRRRRRrPPP.........",
    ".......PPPrRRRRRRrPPP.........",
    ".......PPPPRRRRRRPPPP.........",
    ".......PPPPPqRRqPPPPP.........",
    ".......PP.rPPrrPPr.PP.........",
    ".......SS.pppppppp.SS.........",
    ".......SS.TTTTTTTT.SS.........",
    "..........TTTTTTTT............",
    "..........TTTttTTT............",
    "..........TTT..TTT............",
    "..........TTT..TTT............",
    "..........TTT..TTT............",
    "..........TTT..TTT............",
    ".........KKKK..KKKK...........",
    "..............................",
};

constexpr std::array kHarrysCarInks{
    Ink{'K', qRgb(84, 86, 94)},                                     // outline
    Ink{'B', qRgb(235, 235, 235)}, Ink{'D', qRgb(196, 198, 204)},   // body
    Ink{'G', qRgb(58, 78, 110)},   Ink{'g', qRgb(130, 156, 186)},   // windows
    Ink{'W', qRgb(28, 28, 30)},    Ink{'c', qRgb(150, 152, 158)},   // tyres, hubs
    Ink{'L', qRgb(255, 232, 120)}, Ink{'T', qRgb(200, 30, 30)},     // lamps
};
// Only 20 rows here, so the picture is wider than it is tall. The headlamp 'L' at column 3 and the
// tail lamp 'T' at column 27 of row 8 show which way the car points.
constexpr std::array<std::string_view, 20> kHarrysCar{
    "..............................",
    "..............................",
    "..............................",
    "...........KKKKKKKKKK.........",
    "..........KgGGGKGGGGGK........",
    ".........KgGGGGKGGGGGGK.......",
    "........KGGGGGGKGGGGGGGK......",
    "...KKKKKBBBBBBBBBBBBBBBBKKKK..",
    "..KLBBBBBBBBBBBBBBBBBBBBBBBTK.",
    ".KBBBBBBBBBBBBKBBBBBBBBBBBBBK.",
    ".KBBBBBBBBBBBBKBBBBBBBBBBBBBK.",
    ".KBBBBBBBBBBBBKBBBBBBBBBBBBBK.",
    ".KDDDDWWWWDDDDDDDDDDWWWWDDDDK.",
    ".KKKKWWccWWKKKKKKKKWWccWWKKKK.",
    ".....WcWWcW........WcWWcW.....",
    ".....WWccWW........WWccWW.....",
    "......WWWW..........WWWW......",
    "..............................",
    "..............................",
    "..............................",
};
// clang-format on

} // namespace

QImage drawHarry() { return fromArt(kHarry, kHarryInks); }

QImage drawOma() { return fromArt(kOma, kOmaInks); }

QImage drawWalker() { return fromArt(kWalker, kWalkerInks); }

// Both cars come from one map, so an edit to it changes the two together. Mirroring sends column x
// to 29 - x: the headlamp moves from 3 to 26 and the tail lamp from 27 to 2.
QImage drawHarrysCar(bool mirrored)
{
    const QImage car = fromArt(kHarrysCar, kHarrysCarInks);
    // The first flag flips left to right, the second would flip top to bottom. The palette
    // conversion comes last, so both directions leave through the same step; the three people skip
    // it and are returned as fromArt made them.
    return toIndexed8(mirrored ? car.mirrored(true, false) : car);
}

} // namespace picgen
