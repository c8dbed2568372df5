#pragma once

#include <optional>
#include <vector>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Model/ScreenCorner.h"

namespace telvane {

// Where player windows go and how a lost one comes back. Screen coordinates
// with y up; the screens are passed in.
namespace PipLayout {

inline constexpr double margin = 20;
inline constexpr double stackSpacing = 36;
inline constexpr double titleStripHeight = 44;
inline constexpr double titleStripMinimumWidth = 120;
// The room left between a new window and a window it opens clear of.
inline constexpr double clearance = 12;

// The `index`-th player window in the corner: each later one 36 points
// further from the corner, overlapping the one before.
Point origin(int index, const Rect& screen, Size size, ScreenCorner corner);

// Where the `index`-th new window opens: its corner slot, unless that or
// the bars hanging beside it lie under one of `keepClear` (a toast shown in
// the same corner). Then the slot moves away from the corner past them,
// down or up the screen (keeping its step in the stack), else sideways;
// where neither fits on the screen, the place of the three that stays on
// the screen and is covered least.
Rect openingFrame(int index, const Rect& screen, Size size, ScreenCorner corner, const std::vector<Rect>& keepClear);

// Whether the frame's title strip (its top 44 points) lies within some
// screen's height with at least 120 points (or the frame's width) across.
bool isReachable(const Rect& frame, const std::vector<Rect>& screens);

// The window with the bars that hang beside it: the resize bar below, the
// chat handle on either side.
Rect footprint(const Rect& frame);

// A frame with its bars off every window of `keepClear` (a toast): itself
// when nothing covers it, else moved the least way (up, down or sideways,
// past each window in turn) that clears them all within `screen`; where no
// move does, the place of these covered least, on the screen.
Rect clearOf(const Rect& frame, const Rect& screen, const std::vector<Rect>& keepClear);

// An unreachable frame shrunk to fit and slid the least distance into the
// screen it overlaps most (else `preferred`, else the first screen).
Rect clampOntoScreen(const Rect& frame, const std::vector<Rect>& screens, const std::optional<Rect>& preferred);

}  // namespace PipLayout

}  // namespace telvane
