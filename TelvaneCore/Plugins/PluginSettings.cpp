#include "TelvaneCore/Plugins/PluginSettings.h"

namespace telvane {

const PluginSettings& PluginSettings::defaultSettings() {
    static const PluginSettings none{};
    return none;
}

Decoded<PluginSettings> PluginSettings::fromJSON(const Json& j, DateForm form) {
    if (!j.is_object()) return decodeFailure("expected an object");
    PluginSettings s;
    if (auto it = j.find("enabled"); it != j.end()) {
        if (auto ids = decodeJSON<std::vector<std::string>>(*it, form)) s.enabledIDs = std::move(*ids);
    }
    if (auto it = j.find("options"); it != j.end()) {
        if (auto options = decodeJSON<std::map<std::string, std::string>>(*it, form)) s.options = std::move(*options);
    }
    return s;
}

Json PluginSettings::toJSON(DateForm form) const {
    return JsonObjectWriter(form).set("enabled", enabledIDs).set("options", options).take();
}

}  // namespace telvane
