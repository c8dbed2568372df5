#include "TelvaneUI/AppModel/ThemeCenter.h"

namespace telvane {

// Built on first use and never deleted, so references stay valid through shutdown.
ThemeCenter& ThemeCenter::shared() {
    static auto* center = new ThemeCenter;
    return *center;
}

void ThemeCenter::setPalette(const ThemePalette& palette) {
    if (palette == palette_) return;
    palette_ = palette;
    emit paletteChanged();
}

}  // namespace telvane
