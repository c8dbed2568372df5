#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <optional>

#include "TelvaneCore/Model/Geometry.h"

namespace telvane {

// A square mask icon of `side` points in which a theme symbol's visible ink,
// not its box, is centred to the nearest half point. None when the icon
// theme has no such symbol: the caller shows its own fallback. Results are
// kept for the life of the process; call on the GUI thread.
std::optional<QIcon> centeredSymbolImage(const QString& name, const std::optional<QString>& description, double side);

// The rectangle, in points and bottom-up, covering the image's visible
// pixels when drawn into `rect`'s size; none when nothing is visible.
std::optional<Rect> symbolInkBounds(const QImage& image, const Rect& rect);

}  // namespace telvane
