/*
 * Returns quiet only when no pips are open and the tray, setup and all other windows are hidden.
 */
#include "TelvaneCore/Shell/QuietMoment.h"

namespace telvane::QuietMoment {

bool isQuiet(int openPips, bool trayVisible, bool setupOpen, bool otherWindowsOpen) {
    return openPips == 0 && !trayVisible && !setupOpen && !otherWindowsOpen;
}

}  // namespace telvane::QuietMoment
