// The six car models of the slot pictures, seen from directly above, in the four headings.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/Cars.h"

#include "picgen/Art.h"

#include <stdexcept>

namespace picgen {

namespace {

// Keys shared by all models: outline, glass, lamps, tyres. Each model adds its body colours:
// B body, H highlight, D shade, S an accent of its own.
constexpr Ink kOutline{'K', kCarOutline};
constexpr Ink kGlass{'G', kCarGlass};
constexpr Ink kGlassShine{'g', kCarGlassShine};
constexpr Ink kLamp{'L', kHeadlamp};
constexpr Ink kTailLampInk{'T', kTailLamp};
constexpr Ink kTyreInk{'W', kTyre};

struct Model {
    std::array<Ink, 4> body;               // B, H, D, S
    std::array<std::string_view, 30> left; // left halves (15 columns), nose at the top
};

// Laid out by hand, as a picture or a table: the formatter leaves it alone.
// clang-format off
constexpr std::array<Model, 6> kModels{{
    // audi: a silver saloon with long bonnet and boot.
    {{{{'B', kSilverBody}, {'H', kSilverHighlight}, {'D', kSilverShade}, {'S', kSilverAccent}}},
     {"...............",
      ".........KKKKKK",
      "........KLLKSSS",
      ".......KLLBBBBB",
      ".......KBBBBBBB",
      "......WKBBBBBBB",
      "......WKBBHBBBB",
      "......WKBBHBBBB",
      "......WKBBHBBBB",
      ".......KBBBBBBB",
      ".......KBKGGGGG",
      ".......KBGGGGgg",
      "......KKGGGGGGG",
      ".......KGBBBBBB",
      ".......KGBBBBBB",
      ".......KGBBHHHH",
      ".......KGBBHHHH",
      ".......KGBBBBBB",
      ".......KGBBBBBB",
      ".......KGGGGGGG",
      ".......KBGGGGgg",
      ".......KBBBBBBB",
      "......WKBBBBBBB",
      "......WKBBBBBBB",
      "......WKBBBBBBB",
      "......WKBBBBBBB",
      ".......KTTBBBBB",
      ".......KTTDDDDD",
      "........KKKKKKK",
      "..............."}},
    // bertone_bella: a small yellow wedge coupé with louvres over the rear window.
    {{{{'B', qRgb(238, 196, 28)}, {'H', qRgb(252, 220, 96)}, {'D', qRgb(176, 136, 10)}, {'S', qRgb(44, 44, 44)}}},
     {"...............",
      "...............",
      "..........KKKKK",
      ".........KBBBBB",
      "........KLBBBBB",
      ".......WKBBBBBB",
      ".......WKBBBBBH",
      ".......WKBBBBHB",
      "........KBBBBBB",
      "........KBKGGGG",
      "........KBGGGgg",
      ".......KKGGGGGG",
      "........KGBBBBB",
      "........KGBBHHH",
      "........KGBBHHH",
      "........KGBBBBB",
      "........KBSSSSS",
      "........KBBBBBB",
      "........KBSSSSS",
      "........KBBBBBB",
      ".......WKBSSSSS",
      ".......WKBBBBBB",
      ".......WKBBBBBB",
      "........KTBBBBB",
      "........KTTDDDD",
      ".........KKKKKK",
      "...............",
      "...............",
      "...............",
      "..............."}},
    // ferrari: a low, wide red sports car, cabin set back, side intakes and engine slats.
    {{{{'B', qRgb(206, 22, 22)}, {'H', qRgb(234, 66, 58)}, {'D', qRgb(138, 12, 16)}, {'S', qRgb(34, 30, 30)}}},
     {"...............",
      "..........KKKKK",
      "........KKBBBBB",
      ".......KLBBBBBB",
      "......KLLBBBBBB",
      ".....WKBBBBBBHH",
      ".....WKBBBBBHBB",
      ".....WKBBBBHBBB",
      ".....WKBBBBHBBB",
      "......KBBBBBBBB",
      "......KBBBBBBBB",
      "......KBBKGGGGG",
      "......KBKGGGGgg",
      ".....KKBKGGGGGG",
      "......KBKGGGGGG",
      "......KBBKBBBBB",
      "......KSBKBBHHH",
      "......KSBKBBHHH",
      "......KSBBKGGGG",
      "......KSBBBBBBB",
      "......KBBSSSSSS",
      "......KBBBBBBBB",
      ".....WKBBSSSSSS",
      ".....WKBBBBBBBB",
      ".....WKBBSSSSSS",
      ".....WKBBBBBBBB",
      "......KTTBBBBBB",
      "......KTTDDDDDD",
      ".......KKKKKKKK",
      "..............."}},
    // mazda_rx7: a rounded blue sports car with pop-up lamps and a big curved rear screen.
    {{{{'B', qRgb(36, 88, 200)}, {'H', qRgb(84, 136, 228)}, {'D', qRgb(20, 50, 130)}, {'S', qRgb(20, 30, 60)}}},
     {"...............",
      "..........KKKKK",
      "........KKBBBBB",
      ".......KBBBBBBB",
      ".......KSSSSBBB",
      "......WKSLLSBBB",
      "......WKSSSSBHB",
      "......WKBBBBHBB",
      "......WKBBBBBBB",
      ".......KBBBBBBB",
      ".......KBBKGGGG",
      ".......KBGGGGgg",
      "......KKGGGGGGG",
      ".......KGGBBBBB",
      ".......KGBBHHHH",
      ".......KGBBHHHH",
      ".......KGBBBBBB",
      ".......KGGGGGGG",
      ".......KBGGGGgg",
      ".......KBGGGGGG",
      ".......KBBGGGGG",
      "......WKBBBBBBB",
      "......WKBBBBBBB",
      "......WKBBBBBBB",
      "......WKBBBBBBB",
      ".......KTTTTBBB",
      "........KDDDDDD",
      ".........KKKKKK",
      "...............",
      "..............."}},
    // mercedes_a-class: a short, tall dark green hatch with a long roof and roof rails.
    {{{{'B', qRgb(24, 96, 66)}, {'H', qRgb(64, 146, 106)}, {'D', qRgb(12, 60, 40)}, {'S', qRgb(168, 172, 176)}}},
     {"...............",
      "...............",
      "...............",
      "...............",
      ".........KKKKKK",
      "........KLLKBBB",
      ".......KLLBBBBB",
      "......WKBBBBBBB",
      "......WKBBBBBBB",
      "......WKBKGGGGG",
      ".......KBGGGGgg",
      "......KKGGGGGGG",
      ".......KGGGGGGG",
      ".......KGSBBBBB",
      ".......KGSHHHHH",
      ".......KGSHHHHH",
      ".......KGSHHHHH",
      ".......KGSHHHHH",
      ".......KGSHHHHH",
      ".......KGSBBBBB",
      "......WKGBBBBBB",
      "......WKBGGGGGG",
      "......WKBGGGGgg",
      "......WKTBBBBBB",
      ".......KTDDDDDD",
      "........KKKKKKK",
      "...............",
      "...............",
      "...............",
      "..............."}},
    // vw_beetle: light blue, round, with separate wings and a domed roof.
    {{{{'B', qRgb(118, 184, 228)}, {'H', qRgb(156, 208, 242)}, {'D', qRgb(70, 128, 178)}, {'S', qRgb(52, 92, 132)}}},
     {"...............",
      "...............",
      "...........KKKK",
      ".........KKBBBB",
      "........KBBBBBB",
      ".......KLBKBBBB",
      ".......KBBKBBBH",
      ".......KBBKBBHB",
      ".......KBBKBBBB",
      "........KKBBBBB",
      ".........KBKGGG",
      ".........KBGGGG",
      "........KKGGGgg",
      ".........KGBBBB",
      ".........KGBHHH",
      ".........KGBHHH",
      ".........KGBBBB",
      ".........KBGGGG",
      ".........KBBGGG",
      ".........KBBBBB",
      "........KKBBSBB",
      ".......KBBKBSBB",
      ".......KBBKBBBB",
      ".......KBBKBBBB",
      ".......KTBKBBBB",
      "........KKBBBBB",
      ".........KKBBBB",
      "...........KKKK",
      "...............",
      "..............."}},
}};
// clang-format on

QImage facingUp(const Model& model)
{
    const std::array inks{kOutline, kGlass,        kGlassShine,   kLamp,         kTailLampInk,
                          kTyreInk, model.body[0], model.body[1], model.body[2], model.body[3]};
    return fromArt(model.left, inks, true);
}

} // namespace

QImage drawCar(std::size_t model, Heading heading)
{
    if (model >= kModels.size())
        throw std::out_of_range("no such car model");
    QImage image = facingUp(kModels[model]);
    const int quarterTurns = heading == Heading::Up      ? 0
                             : heading == Heading::Right ? 1
                             : heading == Heading::Down  ? 2
                                                         : 3;
    for (int turn = 0; turn < quarterTurns; ++turn)
        image = turnedClockwise(image);
    return image;
}

} // namespace picgen
