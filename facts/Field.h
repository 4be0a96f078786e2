// The playing field's fixed places and sizes: the field, the figures, where each starts and how far it steps.
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace spielfeld {

// A figure's place: the left and top of its sprite, in pixels of the field (0, 0 at its top-left corner).
struct Place {
    int left;
    int top;
};

inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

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

} // namespace spielfeld
