#pragma once

#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

#include "TelvaneCore/Model/DisplayPlacement.h"
#include "TelvaneCore/Model/ScreenSpace.h"

namespace telvane {

// The connected screens as the layout rules see them: bottom-left origin,
// y up, flipped at the main screen's bottom edge through ScreenSpace.
namespace Screens {

// The flip of the layout rules' space to Qt's global coordinates. Qt may put
// the main screen's top anywhere; its bottom edge is where the rules' y is 0.
ScreenSpace space();

// One entry per screen, in Qt's screen order.
std::vector<DisplayInfo> currentScreens();

// The main screen's visible frame; none without a screen.
[[nodiscard]] std::optional<Rect> mainVisibleFrame();

Point pointerLocation();

// A window's top-left position in Qt for a frame of the rules' space.
QPoint windowPosition(const ScreenSpace& space, const Rect& frame);
// A frame of the rules' space as a Qt rectangle, edges rounded to whole points.
QRect toQt(const ScreenSpace& space, const Rect& frame);
// A Qt rectangle in the rules' space.
Rect fromQt(const ScreenSpace& space, const QRect& rect);
// A Qt point on the screen in the rules' space.
Point fromQt(const ScreenSpace& space, QPoint point);

}  // namespace Screens

}  // namespace telvane
