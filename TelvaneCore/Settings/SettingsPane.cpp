/*
 * Gives each settings pane its title and symbol name, fixes the sidebar's grouping, and picks the
 * pane a new settings window opens on. stored accepts a remembered identifier only when that pane
 * has a sidebar row, so saves, which has none, is never restored. initialSelection puts that
 * remembered pane below an explicit pane and a requested one, with channels last.
 */
#include "TelvaneCore/Settings/SettingsPane.h"

#include <algorithm>

namespace telvane {

std::string SettingsPane::SidebarSection::id() const {
    // A section with no panes gives "" rather than calling front() on an empty vector.
    return panes.empty() ? std::string() : std::string(panes.front().id());
}

// The identifier is the EnumText name, the same text stored() parses back.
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
        case channels: return "person.2";
        case account: return "person.crop.circle";
        case alerts: return "bell.badge";
        case player: return "pip";
        case saves: return "arrow.down.circle";
        case appearance: return "paintpalette";
        case plugins: return "puzzlepiece.extension";
        case advanced: return "gearshape.2";
        case about: return "info.circle";
    }
    return "person.2";
}

const std::vector<SettingsPane::SidebarSection>& SettingsPane::sidebar() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. saves has no row here.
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
    // Exact text only: unknown or differently cased text gives none before the sidebar is looked
    // at.
    auto pane = enumFromText<SettingsPane>(*text);
    if (!pane) return std::nullopt;
    for (const auto& section : sidebar()) {
        // A known pane with no sidebar row, such as "saves", falls through to none.
        if (std::ranges::find(section.panes, *pane) != section.panes.end()) return pane;
    }
    return std::nullopt;
}

SettingsPane SettingsPane::initialSelection(std::optional<SettingsPane> initial, std::optional<SettingsPane> requested,
                                            const std::optional<std::string>& lastPane) {
    if (initial) return *initial;
    if (requested) return *requested;
    if (auto remembered = stored(lastPane)) return *remembered;
    // For example, with no initial pane, no request and lastPane "saves", this gives channels.
    return channels;
}

}  // namespace telvane
