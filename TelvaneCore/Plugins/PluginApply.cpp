/*
 * Works out the active plugin set from the settings, a log line of what switched on and off, and
 * the plan a window follows for its contributors. diff splits the window's current contributors
 * into keep and stop using the new set. It adds newly active plugins as create, and lists the
 * survivors once each in allCases order.
 */
#include "TelvaneCore/Plugins/PluginApply.h"

#include <algorithm>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane::PluginApply {

namespace {

// Ids are sorted as text, not in allCases order, and joined with commas. An empty result prints as
// [].
std::string sortedRawIds(const std::set<PluginID>& plugins, const std::set<PluginID>& without) {
    std::vector<std::string> ids;
    for (const PluginID plugin : plugins) {
        if (!without.contains(plugin)) ids.emplace_back(textOf(plugin));
    }
    std::ranges::sort(ids);
    std::string out;
    for (const auto& id : ids) out += (out.empty() ? "" : ",") + id;
    return out;
}

}  // namespace

std::set<PluginID> active(const PluginSettings& settings) {
    std::set<PluginID> on;
    for (const PluginID plugin : allCases<PluginID>()) {
        if (settings.isEnabled(plugin)) on.insert(plugin);
    }
    return on;
}

std::optional<std::string> changeLine(const std::set<PluginID>& before, const std::set<PluginID>& after) {
    // For example, before {clock} and after {stats} give "plugins on: [stats] off: [clock]".
    if (before == after) return std::nullopt;
    return "plugins on: [" + sortedRawIds(after, before) + "] off: [" + sortedRawIds(before, after) + "]";
}

std::string list(const std::vector<PluginID>& plugins) {
    std::string out;
    for (const PluginID plugin : plugins) out += (out.empty() ? "" : ",") + std::string(textOf(plugin));
    return out;
}

Diff diff(const std::vector<PluginID>& current, const std::set<PluginID>& before, const std::set<PluginID>& after) {
    Diff out;
    std::vector<PluginID> held;
    for (const PluginID plugin : current) {
        // A contributor is kept only while its plugin stays in the new set, whatever the before
        // set holds.
        if (after.contains(plugin)) {
            out.keep.push_back(plugin);
            held.push_back(plugin);
        } else {
            out.stop.push_back(plugin);
        }
    }
    for (const PluginID plugin : allCases<PluginID>()) {
        // This looks only at before and after, so a plugin active in both but missing from current
        // gets no contributor.
        if (after.contains(plugin) && !before.contains(plugin)) {
            out.create.push_back(plugin);
            held.push_back(plugin);
        }
    }
    // One contributor a plugin, in the plugins' order, whatever the list held.
    for (const PluginID plugin : allCases<PluginID>()) {
        if (std::ranges::find(held, plugin) != held.end()) out.order.push_back(plugin);
    }
    return out;
}

}  // namespace telvane::PluginApply
