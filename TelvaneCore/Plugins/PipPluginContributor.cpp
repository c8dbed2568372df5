/*
 * Builds the empty configuration once on first use: no plugin active, default settings.
 */
#include "TelvaneCore/Plugins/PipPluginContributor.h"

namespace telvane {

const PipPluginConfig& PipPluginConfig::empty() {
    static const PipPluginConfig config{{}, PluginSettings::defaultSettings()};
    return config;
}

}  // namespace telvane
