// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Chat/ChatWindow.h"

namespace telvane {

void ChatWindow::followTheme() {
    disconnect(themeLink);
    // The page starts with the palette of the moment (its first script);
    // only later ones are pushed.
    themeLink = connect(&ThemeCenter::shared(), &ThemeCenter::paletteChanged, this,
                        [this] { applyTheme(ThemeCenter::shared().palette()); });
}

void ChatWindow::applyTheme(const ThemePalette&) {
    if (mode == PipChatDock::Mode::comments || !web) return;
    installUserScripts(mode, *web);
}

}  // namespace telvane
