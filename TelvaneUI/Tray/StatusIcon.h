#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

#include "TelvaneCore/Model/LiveSnapshot.h"

namespace telvane {

// The status icon in the tray: a small screen whose light follows the
// strongest phase of the followed channels.
namespace StatusIcon {

enum class Kind { idle, upcoming, live };

Kind kind(StreamPhase phase);
// One picture of the icon, `pixels` square; the idle icon in `tint`.
QImage image(Kind kind, int pixels, const QColor& tint);
// The icon at the sizes trays ask for.
QIcon icon(Kind kind, const QColor& tint = QColor(0xE6, 0xE6, 0xE6));

}  // namespace StatusIcon

}  // namespace telvane
