#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Tray/Appearance.h"
#include "TelvaneCore/Tray/NameStyle.h"

namespace telvane {

// What the Appearance pane shows: its cards and chips with their state, and
// its section texts. The miniatures are AppearanceSwatches'.
namespace AppearancePaneText {

inline constexpr std::string_view trayHeader = "Tray layout";
inline constexpr std::string_view trayFooter = "A change shows in the open tray straight away.";
inline constexpr std::string_view themeHeader = "Theme";
inline constexpr std::string_view barHeader = "PiP window bar";
inline constexpr std::string_view darkMenuLabel = "In Dark Mode, use";
inline constexpr std::string_view nameStyleLabel = "Name style";
inline constexpr std::string_view nameStyleFooter = "Cases names in the tray, toasts and PiP bar.";
inline constexpr std::string_view bannerLabel = "Show the Ostrel banner";
inline constexpr std::string_view comingSoon = "Coming soon";
inline constexpr std::string_view selectedValue = "Selected";
// A card that cannot be picked yet is drawn this faint.
inline constexpr double unbuiltOpacity = 0.55;

// One card of the layout or bar grid.
struct Card {
    std::string id;
    std::string title;
    std::string blurb;
    bool selected = false;
    bool built = true;

    // "Selected", else "Coming soon" for a card that cannot be picked, else nothing.
    std::string accessibleValue() const;
    double opacity() const { return built ? 1.0 : unbuiltOpacity; }
    bool operator==(const Card&) const = default;
};

// Whether a card can be picked: every tray layout, and only the classic bar.
bool isBuilt(PipBarStyle style);

std::vector<Card> trayCards(TrayLayout current);
std::vector<Card> barCards(PipBarStyle current);

// One chip of the theme row; its miniature shows `palettes` side by side.
struct Chip {
    ColorTheme theme;
    std::string title;
    std::string tooltip;
    bool selected = false;
    std::vector<ColorTheme> palettes;

    std::string accessibleValue() const { return selected ? std::string(selectedValue) : std::string(); }
    bool operator==(const Chip&) const = default;
};

// Automatic shows paper beside the dark theme's dark form.
std::vector<Chip> themeChips(ColorTheme current, ColorTheme darkTheme);
// The Dark Mode menu is there only while the theme follows the system.
constexpr bool showsDarkMenu(ColorTheme current) { return current == ColorTheme::automatic; }

}  // namespace AppearancePaneText

}  // namespace telvane
