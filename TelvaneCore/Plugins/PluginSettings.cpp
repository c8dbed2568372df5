/*
 * Keeps the enabled plugin ids as sorted, unique text and the option values under plugin-qualified
 * keys, checking values only when they are read. The constructor and setEnabled both pass ids
 * through normalised, so the list stays ordered and free of repeats and empty entries. option()
 * checks stored values against pluginOptions. fromJSON reads leniently, and toJSON writes both
 * members back.
 */
#include "TelvaneCore/Plugins/PluginSettings.h"

#include <algorithm>
#include <set>

#include "TelvaneCore/Plugins/PluginIDInfo.h"

namespace telvane {

namespace {

std::vector<std::string> normalised(std::vector<std::string> ids) {
    // For example, {"clock", "", "chat", "clock"} becomes {"chat", "clock"}.
    std::erase_if(ids, [](const std::string& id) { return id.empty(); });
    std::ranges::sort(ids);
    const auto repeats = std::ranges::unique(ids);
    ids.erase(repeats.begin(), repeats.end());
    return ids;
}

std::string optionKey(PluginID id, std::string_view key) {
    // Builds keys such as "clock.length".
    std::string out(textOf(id));
    out += '.';
    out += key;
    return out;
}

}  // namespace

PluginSettings::PluginSettings(std::vector<std::string> ids, std::map<std::string, std::string> stored)
    : enabledIDs(normalised(std::move(ids))), options(std::move(stored)) {}

const PluginSettings& PluginSettings::defaultSettings() {
    static const PluginSettings none{};
    return none;
}

bool PluginSettings::isEnabled(PluginID id) const {
    return std::ranges::find(enabledIDs, textOf(id)) != enabledIDs.end();
}

void PluginSettings::setEnabled(PluginID id, bool enabled) {
    const std::string raw(textOf(id));
    if (enabled) {
        // Appending an id that is already there does no harm, since normalising drops the repeat.
        // erase removes every copy.
        enabledIDs.push_back(raw);
    } else {
        std::erase(enabledIDs, raw);
    }
    enabledIDs = normalised(std::move(enabledIDs));
}

void PluginSettings::setOption(PluginID id, std::string_view key, std::string value) {
    // Stored unchecked. option() filters out values that are not choices when reading.
    options[optionKey(id, key)] = std::move(value);
}

std::string PluginSettings::option(PluginID id, std::string_view key) const {
    const auto& known = pluginOptions(id);
    const auto found = std::ranges::find_if(known, [&](const PluginOption& o) { return o.key == key; });
    // A key the plugin does not offer reads as empty, even when a value is stored under it.
    if (found == known.end()) return {};
    // An outdated or hand-edited value reads as the default but stays stored.
    if (const auto stored = options.find(optionKey(id, key));
        stored != options.end() && found->hasChoice(stored->second)) {
        return stored->second;
    }
    return found->defaultValue;
}

Decoded<PluginSettings> PluginSettings::fromJSON(const Json& j, DateForm form) {
    if (!j.is_object()) return decodeFailure("expected an object");
    std::vector<std::string> ids;
    if (auto it = j.find("enabled"); it != j.end()) {
        // An "enabled" member that fails to decode leaves the list empty instead of failing the
        // whole settings.
        if (auto read = decodeJSON<std::vector<std::string>>(*it, form)) ids = std::move(*read);
    }
    std::map<std::string, std::string> stored;
    if (auto it = j.find("options"); it != j.end() && it->is_object()) {
        // One stray member must not cost the user every other choice.
        for (const auto& [key, value] : it->items()) {
            if (value.is_string()) stored.emplace(key, value.get<std::string>());
        }
    }
    // The constructor normalises the ids.
    return PluginSettings(std::move(ids), std::move(stored));
}

Json PluginSettings::toJSON(DateForm form) const {
    return JsonObjectWriter(form).set("enabled", enabledIDs).set("options", options).take();
}

}  // namespace telvane
