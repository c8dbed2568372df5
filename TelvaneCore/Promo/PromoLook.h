#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Promo/PromoItem.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// The promotional look shared by the banner, its slides and the collapsed
// strip: the ink that reads on a product's colour, the band's gradient, the
// top hairline, and the words a slide lays out.
namespace PromoLook {

inline constexpr RGBAColor darkInk = rgb(0.12, 0.08, 0.04);
inline constexpr RGBAColor pillText = rgb(0.078, 0.067, 0.055);
inline constexpr RGBAColor pillFill = white.withAlpha(0.92);
// The strip's fixed colour.
inline constexpr std::string_view stripColor = "#E0302A";
// A slide's kicker when its product gives none: the maker's name.
inline constexpr std::string_view makerName = "Ostrel";

// Dark ink on a light colour (luminance above 0.45), else white; white for
// a colour that does not parse.
RGBAColor ink(std::string_view hex);

// From the colour at the leading edge to 70 % of it at the trailing edge;
// a mid grey darkening the same way for a colour that does not parse.
struct Gradient {
    RGBAColor start;
    RGBAColor end;
    bool operator==(const Gradient&) const = default;
};
Gradient gradient(std::string_view hex);

// The 1-point line along the top of the banner and the strip.
RGBAColor hairline(ColorTheme theme);

// One slide's words as it lays them out.
struct Words {
    std::string kicker;  // the product's, or the maker's name
    std::string headline;
    std::string sub;
    std::optional<std::string> cta;  // the price; none when empty
    std::string hex;
    bool operator==(const Words&) const = default;
};
Words words(const PromoItem& item);

// What a screen reader says for a slide: kicker, headline and sub as
// written, joined by ". ".
std::string spokenLabel(const Words& words);

}  // namespace PromoLook

}  // namespace telvane
