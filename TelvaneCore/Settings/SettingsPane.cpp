#include "TelvaneCore/Settings/SettingsPane.h"

#include <algorithm>

namespace telvane {

std::string SettingsPane::SidebarSection::id() const {
    return panes.empty() ? std::string() : std::string(panes.front().id());
}

std::string_view SettingsPane::id() const { return textOf(*this); }

std::string_view SettingsPane::title() const {
    switch (value_) {
        case channels: return "Channels";
        case account: return "Account";
        case alerts: return "Alerts";
        case player: return "Player";
        case saves: return "Saves";
        case appearance: return "Appearance";
        case plugins: return "Plugins";
        case advanced: return "Advanced";
        case about: return "About";
    }
    return "Channels";
}

std::string_view SettingsPane::symbol() const {
    switch (value_) {
        case channels: return "system-users-symbolic";
        case account: return "avatar-default-symbolic";
        case alerts: return "preferences-system-notifications-symbolic";
        case player: return "video-display-symbolic";
        case saves: return "folder-download-symbolic";
        case appearance: return "preferences-desktop-appearance-symbolic";
        case plugins: return "application-x-addon-symbolic";
        case advanced: return "preferences-other-symbolic";
        case about: return "help-about-symbolic";
    }
    return "system-users-symbolic";
}

const std::vector<SettingsPane::SidebarSection>& SettingsPane::sidebar() {
    static const std::vector<SidebarSection> sections = {
        {"Get started", {channels, account}},
        {"Everyday", {alerts, player}},
        {"Look", {appearance, plugins}},
        {std::nullopt, {advanced, about}},
    };
    return sections;
}

std::optional<SettingsPane> SettingsPane::stored(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto pane = enumFromText<SettingsPane>(*text);
    if (!pane) return std::nullopt;
    for (const auto& section : sidebar()) {
        if (std::ranges::find(section.panes, *pane) != section.panes.end()) return pane;
    }
    return std::nullopt;
}

}  // namespace telvane
