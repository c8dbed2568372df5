// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Shell/AppController.h"

#include "TelvaneCore/Plugins/PluginApply.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Player/PlayerController.h"

namespace telvane {

void AppController::applyPlugins() {
    const PluginSettings& settings = model.settings().plugins;
    const auto active = PluginApply::active(settings);
    if (const auto line = PluginApply::changeLine(player.plugins().active, active)) {
        TelLog::plugins().notice("{}", *line);
    }
    player.setPlugins(active, settings);
}

}  // namespace telvane
