#include "TelvaneCore/Tray/TrayGeometry.h"

namespace telvane {

// The dense layout shows no offline card and no gaps: zero, not missing.
const TrayGeometry TrayGeometry::classic{96, 44, 8, 50, 90, 28, 11, 6, 8, 22, 44, 1};
const TrayGeometry TrayGeometry::tidy{96, 48, 8, 40, 96, 24, 17, 8, 8, 16, 32, 1};
const TrayGeometry TrayGeometry::quiet{99, 32, 16, 44, 104, 40, 25, 12, 12, 20, 32, 1};
const TrayGeometry TrayGeometry::dense{70, 0, 0, 36, 80, 24, 9, 4, 4, 16, 32, 1};

const TrayGeometry& TrayGeometry::of(TrayLayout layout) {
    switch (layout) {
        case TrayLayout::classic: return classic;
        case TrayLayout::tidy: return tidy;
        case TrayLayout::quiet: return quiet;
        case TrayLayout::dense: return dense;
    }
    return classic;
}

}  // namespace telvane
