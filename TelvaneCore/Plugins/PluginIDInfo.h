#pragma once

#include <string_view>
#include <vector>

#include "TelvaneCore/Model/PluginID.h"
#include "TelvaneCore/Plugins/PluginOption.h"

namespace telvane {

// What the Plugins pane shows of each plugin. The raw id is textOf(id), the
// list in order allCases<PluginID>(), and enumFromText<PluginID> reads an id
// back (case counts).

// Option keys of the statistics and chat plugins; the clock's are
// ClockPlugin::Option.
namespace StatsOption {
inline constexpr std::string_view dropped = "dropped";
}  // namespace StatsOption

namespace ChatOption {
inline constexpr std::string_view ticker = "ticker";
inline constexpr std::string_view column = "column";
}  // namespace ChatOption

std::string_view pluginName(PluginID id);
std::string_view pluginBlurb(PluginID id);
// A symbol image name beside the plugin in the Plugins pane.
std::string_view pluginSymbol(PluginID id);
// In the order the pane lists them.
const std::vector<PluginOption>& pluginOptions(PluginID id);

}  // namespace telvane
