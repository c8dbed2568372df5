/*
 * Gives the banner its look from a product's colour: ink and gradient through PromoFeed's colour
 * rules, a hairline picked by theme, and a slide's words taken from an item.
 */
#include "TelvaneCore/Promo/PromoLook.h"

#include "TelvaneCore/Promo/PromoFeed.h"

namespace telvane::PromoLook {

RGBAColor ink(std::string_view hex) { return PromoFeed::wantsDarkInk(hex) ? darkInk : white; }

Gradient gradient(std::string_view hex) {
    // A colour that does not parse starts at 64/255 on each channel. The end is 70 % of each start
    // channel, so full red 1.0 ends at 0.7.
    const auto channels = PromoFeed::rgb(std::string(hex));
    const RGBAColor start = channels ? rgb(channels->r / 255.0, channels->g / 255.0, channels->b / 255.0)
                                     : rgb(64 / 255.0, 64 / 255.0, 64 / 255.0);
    return {start, rgb(start.red * 0.7, start.green * 0.7, start.blue * 0.7)};
}

RGBAColor hairline(ColorTheme theme) {
    // The paper theme gets a faint black line, every other theme a slightly stronger white one.
    return theme == ColorTheme::paper ? black.withAlpha(0.072) : white.withAlpha(0.12);
}

Words words(const PromoItem& item) {
    return Words{
        .kicker = item.kicker.empty() ? std::string(makerName) : item.kicker,
        .headline = item.name,
        .sub = item.line,
        .cta = item.price.empty() ? std::nullopt : std::optional(item.price),
        .hex = item.color,
    };
}

std::string spokenLabel(const Words& words) { return words.kicker + ". " + words.headline + ". " + words.sub; }

}  // namespace telvane::PromoLook
