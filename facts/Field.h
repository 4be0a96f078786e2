// The playing field's fixed places and sizes: the field, the hedge band, the exit, the road, the figures,
// where each starts and how far it steps.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace spielfeld {

// A figure's place: the left and top of its sprite, in pixels of the field (0, 0 at its top-left corner).
struct Place {
    int left;
    int top;
};

// A run of columns or of rows, both ends included.
struct Span {
    int first;
    int last;
    constexpr bool contains(int v) const { return v >= first && v <= last; }
};

// A rectangle of field pixels, all bounds included.
struct Box {
    int x0, x1, y0, y1;
    constexpr bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

// The field's walls are this thick, all but the zebra crossing's lines.
inline constexpr int kWallThickness = 2;

// The hedge band between the lot and the pavement: its first two rows are the left hedge's black top edge,
// the row below it is the pavement's black top edge. The walker crosses it only through the two openings
// below; Harry's wander targets stay above it.
inline constexpr Span kHedgeBand{304, 343};
// The openings through the band as drawn: the zebra crossing, and the passage between the two hedges
// (between their black end walls), open from the lot down to the road.
inline constexpr Span kZebraCrossing{140, 168};
inline constexpr Span kPassage{490, 545};
// The columns the walker's body may fill inside the band: its barrier's openings, a little wider than the
// drawn ones it stands for.
inline constexpr Span kWalkerCrossing{136, 168};
inline constexpr Span kWalkerPassage{488, 555};

// The pavement band below the hedge, between its black top edge and the left pavement's black bottom edge.
inline constexpr Span kPavementBand{kHedgeBand.last + 1, 385};
// The white exit box at the left end of the pavement, walled in on all four sides, and the walker's exit
// spot on it: the walker's left at most 10, its top from 344 to 356.
inline constexpr Box kExitBox{2, 62, 346, 383};
inline constexpr int kExitSpotRight = 10;
inline constexpr Span kExitSpotTops{344, 356};
// The road below the left pavement, down to the kerb line above the bottom band.
inline constexpr Span kRoad{kPavementBand.last + 1, 448};

// The car, the walker, Harry and Oma are 30 by 30; Harry's cars 30 by 20; a slot 33 by 33 until its picture sizes it.
inline constexpr int kFigureSize = 30;
inline constexpr int kHarrysCarWidth = 30;
inline constexpr int kHarrysCarHeight = 20;
inline constexpr int kSlotSize = 33;

// Where the window's description puts the figures, and where a level and a new car put them.
inline constexpr Place kCarInLayout{8, 416};
inline constexpr Place kCarStart{12, 418};
inline constexpr Place kWalkerStart{8, 352};
inline constexpr Place kHarryInLayout{496, 112};
inline constexpr Place kHarryStart{576, 80};
inline constexpr Place kOmaStart{608, 352};
inline constexpr Place kHarrysCarStart{608, 392};
inline constexpr Place kHarrysCar2InLayout{0, 424};
inline constexpr Place kHarrysCar2Start{-30, 424};

// Pixels per key press: the car's step at every level, the walker's step.
inline constexpr int kCarStep = 5;
inline constexpr int kWalkerStep = 2;

// A move of s pixels in a car heading: "L" left, "O" up, "R" right, "U" down (upper case); any other
// letter is no direction and stays where it is.
constexpr Place moved(Place from, char heading, int s)
{
    switch (heading) {
    case 'L': return {from.left - s, from.top};
    case 'O': return {from.left, from.top - s};
    case 'R': return {from.left + s, from.top};
    case 'U': return {from.left, from.top + s};
    default: return from;
    }
}

} // namespace spielfeld
