#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Tray/StatusGlyph.h"

namespace telvane {

// The status icon in the tray: a small body whose bar lights up in amber
// when something is scheduled and in red when something is live.
namespace StatusIcon {

using Kind = StatusGlyph::Kind;

inline Kind kind(StreamPhase phase) { return StatusGlyph::kindFor(phase); }
// The outlines' colour for a dark or a light desktop.
QColor tint(bool dark);
// One picture of the icon, `pixels` square, its outlines in `tint`.
QImage image(Kind kind, int pixels, const QColor& tint);
// The icon at the sizes trays ask for.
QIcon icon(Kind kind, const QColor& tint);

}  // namespace StatusIcon

}  // namespace telvane
