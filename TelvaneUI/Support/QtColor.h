#pragma once

#include <QColor>

#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// A palette colour as Qt draws it, its alpha scaled by `opacity`.
inline QColor qcolor(const RGBAColor& c, double opacity = 1) {
    return QColor::fromRgbF(static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue),
                            static_cast<float>(c.alpha * opacity));
}

}  // namespace telvane
