// The player car as the game window first holds it: a silver car seen from above, turned at an angle.
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picgen/PlayerCar.h"

#include "picgen/Art.h"
#include "picgen/Cars.h"

#include <array>
#include <cstdlib>

namespace picgen {

namespace {

// The silver car's colours (picgen/Cars.h); its lit side, turned to the light at an angle, is a shade
// brighter than the straight car's highlight.
constexpr QRgb kOutline = kCarOutline;
constexpr QRgb kBody = kSilverBody;
constexpr QRgb kLit = qRgb(210, 214, 222);
constexpr QRgb kShade = kSilverShade;
constexpr QRgb kGlass = kCarGlass;
constexpr QRgb kLamp = kHeadlamp;

// The car is drawn on a grid turned by 45 degrees: `along` = x - y grows towards the nose at the
// upper right, `across` = x + y - 29 runs from the lit side (upper left) to the shaded side.
// Each section spans `along` from..to; `halfWidth` bounds |across|; `inner` is the colour within
// |across| <= innerHalf (glass, lamps' gap), `outer` the colour beyond it.
struct Section {
    int from, to;
    int halfWidth;
    int innerHalf;
    QRgb inner, outer;
};

constexpr std::array kSections{
    Section{17, 18, 5, 5, kShade, kShade},      // front bumper, corners rounded off
    Section{15, 16, 7, 2, kShade, kLamp},       // grille between the headlamps
    Section{8, 14, 8, 8, kBody, kBody},         // bonnet
    Section{5, 7, 8, 6, kGlass, kBody},         // windscreen
    Section{-6, 4, 8, 4, kBody, kGlass},        // roof, side windows beside it
    Section{-9, -7, 8, 6, kGlass, kBody},       // rear window
    Section{-15, -10, 8, 8, kBody, kBody},      // boot
    Section{-17, -16, 7, 2, kShade, kTailLamp}, // tail lamps
    Section{-18, -18, 5, 5, kShade, kShade},    // rear bumper
};
// The tyres stand out beyond the body's sides.
struct Bump {
    int from, to;
    QRgb colour;
};
constexpr std::array kBumps{Bump{9, 13, kTyre}, Bump{-14, -10, kTyre}};

// The colour at one grid point, or the background outside the car.
QRgb colourAt(int along, int across)
{
    const int side = std::abs(across);
    for (const Bump& bump : kBumps)
        if ((side == 9 || side == 10) && along >= bump.from && along <= bump.to)
            return bump.colour;
    for (const Section& section : kSections) {
        if (along < section.from || along > section.to || side > section.halfWidth)
            continue;
        QRgb colour = side <= section.innerHalf ? section.inner : section.outer;
        if (colour == kGlass && side > 6)
            colour = kBody; // the cabin is narrower than the body
        if (colour == kBody && side >= 6)
            colour = across < 0 ? kLit : kShade;
        if (colour == kBody && along >= -6 && along <= 4 && side <= 3)
            colour = kLit; // the roof catches the light
        return colour;
    }
    return kBackground;
}

QRgb colourOfPixel(int x, int y) { return colourAt(x - y, x + y - 29); }

} // namespace

QImage drawPlayerCar()
{
    QImage image(30, 30, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QRgb colour = colourOfPixel(x, y);
            const bool atEdge = colourOfPixel(x - 1, y) == kBackground || colourOfPixel(x + 1, y) == kBackground
                                || colourOfPixel(x, y - 1) == kBackground || colourOfPixel(x, y + 1) == kBackground;
            if (colour != kBackground && colour != kTyre && atEdge)
                colour = kOutline;
            image.setPixel(x, y, colour);
        }
    }
    return toIndexed8(image);
}

} // namespace picgen
