#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/PluginID.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// Which player plugins the user turned on and the option values they picked,
// kept in the settings under "plugins".
struct PluginSettings {
    // Raw plugin ids: no empty text, no duplicates, ascending. Ids no plugin
    // knows are kept and written back but turn nothing on.
    std::vector<std::string> enabledIDs;
    // "<plugin id>.<option key>" to the stored value, unchecked.
    std::map<std::string, std::string> options;

    PluginSettings() = default;
    // Drops empty ids and duplicates and sorts the rest.
    PluginSettings(std::vector<std::string> enabledIDs, std::map<std::string, std::string> options = {});

    static const PluginSettings& defaultSettings();

    bool isEnabled(PluginID id) const;
    void setEnabled(PluginID id, bool enabled);
    void setOption(PluginID id, std::string_view key, std::string value);
    // The stored value when it is one of the option's choices, else the
    // option's default; empty for a key the plugin does not have.
    std::string option(PluginID id, std::string_view key) const;

    // A value that is not an object fails. Within it each key is read on its
    // own: "enabled" that is not a list of texts reads as empty, and an
    // "options" member that is not a text is left out alone.
    [[nodiscard]] static Decoded<PluginSettings> fromJSON(const Json& j, DateForm form);
    // Both keys always, also when empty.
    Json toJSON(DateForm form) const;

    bool operator==(const PluginSettings&) const = default;
};

}  // namespace telvane
