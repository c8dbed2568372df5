// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneCore/Chat/LiveChatHeaderStyle.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Chat/ChatWindow.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

void ChatWindow::followTheme() {
    disconnect(themeLink);
    // The page starts with the palette of the moment (its first script);
    // only later ones are pushed.
    themeLink = connect(&ThemeCenter::shared(), &ThemeCenter::paletteChanged, this,
                        [this] { applyTheme(ThemeCenter::shared().palette()); });
}

void ChatWindow::applyTheme(const ThemePalette& palette) {
    if (mode == PipChatDock::Mode::comments) return restyleComments(palette);
    if (!web) return;
    web->runScript(toQString(LiveChatHeaderStyle::currentThemeScript(palette)), [](const WebScriptResult& result) {
        if (result.kind != WebScriptResult::Kind::error) return;
        TelLog::chat().error("chat header: the theme colours did not reach the page — {}", toStdString(result.error));
    });
    // The next load of the page begins with the new colours.
    installUserScripts(mode, *web);
}

}  // namespace telvane
