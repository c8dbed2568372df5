#pragma once

#include <string>
#include <vector>

namespace telvane {

// One setting a plugin offers in the Plugins pane: the values it may take
// and the one in force while none of them is stored.
struct PluginOption {
    struct Choice {
        std::string value;  // stored in the settings
        std::string label;  // shown to the user

        const std::string& id() const { return value; }
        bool operator==(const Choice&) const = default;
    };

    std::string key;  // within its plugin
    std::string title;
    std::vector<Choice> choices;
    std::string defaultValue;

    const std::string& id() const { return key; }
    bool hasChoice(const std::string& value) const;

    bool operator==(const PluginOption&) const = default;
};

}  // namespace telvane
