/*
 * Builds the Plugins pane's view data from the stored plugin settings. cards gives one card for
 * each plugin in allCases order, with its id text, name, blurb, switch state, selection and pill
 * kind. options turns each option of one plugin into a picker row, with the index of the choice to
 * show.
 */
#include "TelvaneCore/Settings/PluginsPaneText.h"

#include "TelvaneCore/Plugins/PluginIDInfo.h"

namespace telvane::PluginsPaneText {

std::vector<Card> cards(const PluginSettings& settings, PluginID selected) {
    std::vector<Card> out;
    for (const PluginID plugin : allCases<PluginID>()) {
        out.push_back({plugin, std::string(textOf(plugin)), std::string(pluginName(plugin)),
                       std::string(pluginBlurb(plugin)), settings.isEnabled(plugin), plugin == selected,
                       ShelfPill::kindOf(plugin)});
    }
    return out;
}

std::vector<OptionRow> options(const PluginSettings& settings, PluginID plugin) {
    std::vector<OptionRow> out;
    for (const PluginOption& option : pluginOptions(plugin)) {
        const std::string value = settings.option(plugin, option.key);
        std::size_t shown = 0;
        for (std::size_t i = 0; i < option.choices.size(); ++i) {
            // There is no break, so if two choices share the stored value the last one wins; with
            // no match, shown stays 0, the first choice's row.
            if (option.choices[i].value == value) shown = i;
        }
        out.push_back({option, shown});
    }
    return out;
}

}  // namespace telvane::PluginsPaneText
