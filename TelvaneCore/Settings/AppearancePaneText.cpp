/*
 * Turns the tray-layout, bar-style and theme enums into the pane's cards and chips, one for each
 * case in allCases order. An entry is selected when it equals the current value. Only bar cards
 * can be unbuilt, by way of isBuilt. The automatic theme chip takes its second palette from the
 * Dark Mode pick.
 */
#include "TelvaneCore/Settings/AppearancePaneText.h"

namespace telvane::AppearancePaneText {

std::string Card::accessibleValue() const {
    if (selected) return std::string(selectedValue);
    // A selected card reads Selected even when it is unbuilt; an unselected built card gets an
    // empty value.
    return built ? std::string() : std::string(comingSoon);
}

bool isBuilt(PipBarStyle style) { return style == PipBarStyle::classic; }

std::vector<Card> trayCards(TrayLayout current) {
    std::vector<Card> out;
    for (const TrayLayout layout : allCases<TrayLayout>()) {
        out.push_back({std::string(textOf(layout)), std::string(AppearanceText::title(layout)),
                       std::string(AppearanceText::blurb(layout)), layout == current, true});
    }
    return out;
}

std::vector<Card> barCards(PipBarStyle current) {
    std::vector<Card> out;
    for (const PipBarStyle style : allCases<PipBarStyle>()) {
        out.push_back({std::string(textOf(style)), std::string(AppearanceText::title(style)),
                       std::string(AppearanceText::blurb(style)), style == current, isBuilt(style)});
    }
    return out;
}

std::vector<Chip> themeChips(ColorTheme current, ColorTheme darkTheme) {
    std::vector<Chip> out;
    for (const ColorTheme theme : allCases<ColorTheme>()) {
        std::vector<ColorTheme> palettes{theme};
        // The automatic chip pairs paper with asDark of the Dark Mode pick, so its miniature
        // follows that menu.
        if (theme == ColorTheme::automatic) palettes = {ColorTheme::paper, asDark(darkTheme)};
        out.push_back({theme, std::string(AppearanceText::title(theme)), std::string(AppearanceText::blurb(theme)),
                       theme == current, std::move(palettes)});
    }
    return out;
}

}  // namespace telvane::AppearancePaneText
