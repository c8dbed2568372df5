#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// The panes of the settings window, with their stored identifiers, titles
// and symbol images, and how the sidebar groups them.
class SettingsPane {
public:
    enum Value { channels, account, alerts, player, saves, appearance, plugins, advanced, about };

    // One group of sidebar rows, with an optional heading.
    struct SidebarSection {
        std::optional<std::string> title;
        std::vector<SettingsPane> panes;

        // The first pane's identifier, or "" for a section without panes.
        std::string id() const;

        bool operator==(const SidebarSection&) const = default;
    };

    constexpr SettingsPane(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The stored identifier (its EnumText).
    std::string_view id() const;
    std::string_view title() const;
    // The symbol shown beside the title (a name the windows' symbol table knows).
    std::string_view symbol() const;

    static const std::vector<SidebarSection>& sidebar();

    // The pane to reopen from a remembered identifier: only panes that have a
    // sidebar row qualify, so "saves" (reached only by request) gives none.
    [[nodiscard]] static std::optional<SettingsPane> stored(const std::optional<std::string>& text);

    // The pane a new settings window shows: the one passed in, else the one
    // requested, else the remembered one, else the first.
    [[nodiscard]] static SettingsPane initialSelection(std::optional<SettingsPane> initial,
                                                       std::optional<SettingsPane> requested,
                                                       const std::optional<std::string>& lastPane);

    constexpr bool operator==(const SettingsPane&) const = default;
    constexpr bool operator==(Value value) const { return value_ == value; }

private:
    Value value_;
};

// Identifiers match exactly: "Alerts" is none.
template <>
struct EnumText<SettingsPane> {
    static constexpr std::array<std::pair<SettingsPane, std::string_view>, 9> names{{
        {SettingsPane::channels, "channels"},
        {SettingsPane::account, "account"},
        {SettingsPane::alerts, "alerts"},
        {SettingsPane::player, "player"},
        {SettingsPane::saves, "saves"},
        {SettingsPane::appearance, "appearance"},
        {SettingsPane::plugins, "plugins"},
        {SettingsPane::advanced, "advanced"},
        {SettingsPane::about, "about"},
    }};
};

}  // namespace telvane

template <>
struct std::hash<telvane::SettingsPane> {
    std::size_t operator()(telvane::SettingsPane pane) const noexcept {
        return std::hash<std::string_view>{}(pane.id());
    }
};
