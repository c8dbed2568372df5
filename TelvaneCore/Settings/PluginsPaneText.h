#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/PluginID.h"
#include "TelvaneCore/Model/ShelfPill.h"
#include "TelvaneCore/Plugins/PluginOption.h"
#include "TelvaneCore/Plugins/PluginSettings.h"

namespace telvane {

// What the Plugins pane shows: a card per plugin with its switch and its
// sample pill, and the chosen plugin's options with the row each shows.
namespace PluginsPaneText {

inline constexpr std::string_view header = "Plugins";
inline constexpr std::string_view noOptions = "This plugin has no options.";
// The card the options show when the pane opens.
inline constexpr PluginID firstSelected = PluginID::stats;

struct Card {
    PluginID plugin;
    std::string id;
    std::string name;
    std::string blurb;
    bool on = false;
    bool selected = false;
    ShelfPill::Kind pill;
    bool operator==(const Card&) const = default;
};

std::vector<Card> cards(const PluginSettings& settings, PluginID selected);

// One option's picker: its rows in order, and the row it shows.
struct OptionRow {
    PluginOption option;
    std::size_t shown = 0;
    bool operator==(const OptionRow&) const = default;
};

// A stored value that is none of the choices shows the default's row.
std::vector<OptionRow> options(const PluginSettings& settings, PluginID plugin);

}  // namespace PluginsPaneText

}  // namespace telvane
