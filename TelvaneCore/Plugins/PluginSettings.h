#pragma once

#include <map>
#include <string>
#include <vector>

#include "TelvaneCore/Support/Json.h"

namespace telvane {

// Enabled player plugins and their option values, kept in the settings.
struct PluginSettings {
    std::vector<std::string> enabledIDs;
    std::map<std::string, std::string> options;

    static const PluginSettings& defaultSettings();

    // Each key is optional; a missing or unreadable one counts as empty.
    [[nodiscard]] static Decoded<PluginSettings> fromJSON(const Json& j, DateForm form);
    Json toJSON(DateForm form) const;

    bool operator==(const PluginSettings&) const = default;
};

}  // namespace telvane
