#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TelvaneCore/Model/PluginID.h"
#include "TelvaneCore/Plugins/PluginSettings.h"

namespace telvane {

// How a change of the plugin settings reaches a player window: which
// plugins are on, what the application logs, and what a window does with
// its contributors (stop, keep, create, in the plugins' own order).
namespace PluginApply {

// Every plugin the settings switch on.
std::set<PluginID> active(const PluginSettings& settings);

// "plugins on: [a,b] off: [c]"; none when nothing changed.
std::optional<std::string> changeLine(const std::set<PluginID>& before, const std::set<PluginID>& after);

// Raw ids joined by "," with no blank, in the given order.
std::string list(const std::vector<PluginID>& plugins);

struct Diff {
    std::vector<PluginID> stop;    // contributors to stop, in list order
    std::vector<PluginID> keep;    // contributors kept with all they hold
    std::vector<PluginID> create;  // new contributors, in the plugins' order
    std::vector<PluginID> order;   // the list afterwards: stats, chat, clock
    bool operator==(const Diff&) const = default;
};

// `current`: the window's contributors' plugins in list order; a plugin
// gets a new contributor only when it was not active before.
Diff diff(const std::vector<PluginID>& current, const std::set<PluginID>& before, const std::set<PluginID>& after);

}  // namespace PluginApply

}  // namespace telvane
