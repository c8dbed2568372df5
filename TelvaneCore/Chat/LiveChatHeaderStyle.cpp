/*
 * Builds the CSS that restyles the live chat's header, menus, ticker and the top of its message
 * list, plus the colour texts and page script that theme it. buildSheet writes every colour as a
 * var() that reads one of four custom properties and falls back to the ember colours. styleSheet
 * caches that text after its first call. A theme change goes the other way: colors turns a
 * ThemePalette into four CSS colour texts through cssColor, and themeScript sets them as those
 * properties on the document element. The cached sheet then shows the new colours without being
 * rebuilt.
 */
#include "TelvaneCore/Chat/LiveChatHeaderStyle.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "TelvaneCore/Support/Json.h"

namespace telvane::LiveChatHeaderStyle {

namespace {

// var(--tel-bar, #17120e) and its kin: the sheet never names a colour itself.
std::string themed(std::string_view property, std::string_view fallback) {
    // themed("--tel-bar", "#17120e") gives "var(--tel-bar,#17120e)", with no space after the
    // comma.
    return fmt::format("var({},{})", property, fallback);
}

// Appends rule groups in a fixed order. Almost every declaration carries !important, which in CSS
// outranks the page's non-important rules whatever their specificity.
std::string buildSheet() {
    // The fallbacks come from ember, so a page whose properties were never set still shows the
    // ember colours.
    const Colors& e = Colors::ember();
    const std::string bar = themed(barProperty, e.bar);
    const std::string ink = themed(inkProperty, e.ink);
    const std::string icon = themed(iconProperty, e.icon);
    const std::string lift = themed(liftProperty, e.lift);
    constexpr std::string_view rounded = "ui-rounded,-apple-system,system-ui,sans-serif";
    constexpr std::string_view header = "yt-live-chat-header-renderer";
    // The view selector rule, the label rules and the icon rules below all build on this selector.
    const std::string selector = fmt::format("{} #view-selector", header);
    const std::string buttons =
        fmt::format("{0} #viewer-leaderboard-entry-point,{0} #live-chat-header-context-menu", header);
    const std::string buttonElements =
        fmt::format("{0} #viewer-leaderboard-entry-point button,{0} #live-chat-header-context-menu button", header);
    const std::string chip =
        fmt::format("{} #viewer-leaderboard-entry-point .ytSpecButtonShapeNextButtonTextContent", header);
    // 36 + 6 = 42, so open menus start 6 px below the 36 px bar.
    const int menuTop = height + popupGap;

    std::string css;
    // The bar.
    css += fmt::format(
        "{0}{{display:flex!important;align-items:center!important;box-sizing:border-box!important;"
        "height:{1}px!important;max-height:{1}px!important;min-height:0!important;padding:0 {2}px!important;"
        "margin:0!important;border:0!important;box-shadow:none!important;background:{3}!important;"
        "overflow:visible!important;contain:none!important;z-index:5;}}\n",
        header, height, sidePadding, bar);
    // min-width:0 lets the flexible area shrink below its content's width, so the buttons beside
    // it keep their room.
    css += fmt::format("{} #primary-content{{flex:1 1 auto!important;min-width:0!important;}}\n", header);
    // The selector's wrappers become centred flex boxes 22 px tall, so the label lines up with the
    // 22 px buttons.
    css += fmt::format(
        "{0} #primary-content,{1},{1} yt-sort-filter-sub-menu-renderer,{1} yt-dropdown-menu,"
        "{1} tp-yt-paper-menu-button,{1} #trigger{{display:flex!important;align-items:center!important;"
        "overflow:visible!important;contain:none!important;margin:0!important;padding:0!important;"
        "height:{2}px!important;min-height:0!important;}}\n",
        header, selector, buttonSide);
    // The view selector's label.
    css += fmt::format(
        "{0} #label,{0} #label-text{{display:flex!important;align-items:center!important;"
        "box-sizing:border-box!important;margin:0!important;padding:0!important;min-width:0!important;"
        "height:{1}px!important;line-height:{1}px!important;font-family:{2}!important;font-size:{3}px!important;"
        "font-weight:600!important;letter-spacing:normal!important;text-transform:none!important;"
        "color:{4}!important;background:transparent!important;box-shadow:none!important;}}\n",
        selector, buttonSide, rounded, titleSize, ink);
    // The label's chevron takes the icon colour at rest and switches to ink while the pointer is
    // over the label.
    css += fmt::format(
        "{0} #label-icon{{width:14px!important;height:14px!important;margin:0 0 0 2px!important;"
        "color:{1}!important;fill:currentColor!important;}}\n"
        "{0} #label:hover #label-icon{{color:{2}!important;}}\n",
        selector, icon, ink);
    // The two header buttons.
    css += fmt::format(
        "{0}{{display:flex!important;align-items:center!important;justify-content:center!important;"
        "flex:none!important;width:auto!important;min-width:{1}px!important;height:{1}px!important;"
        "margin:0!important;padding:0!important;opacity:1!important;}}\n",
        buttons, buttonSide);
    // The inner buttons are at least 22 px square, keep 3 px side padding and a 6 px gap between
    // icon and text, and use the icon colour at rest.
    css += fmt::format(
        "{0}{{display:inline-flex!important;align-items:center!important;justify-content:center!important;"
        "box-sizing:border-box!important;min-width:{1}px!important;width:auto!important;height:{1}px!important;"
        "min-height:0!important;padding:0 3px!important;margin:0!important;gap:{2}px!important;"
        "border:0!important;border-radius:6px!important;background:transparent!important;"
        "box-shadow:none!important;color:{3}!important;font-family:{4}!important;font-size:10px!important;"
        "line-height:{5}px!important;font-weight:600!important;}}\n",
        buttonElements, buttonSide, clusterGap, icon, rounded, chipHeight);
    // Under the pointer either header button turns to ink. The icons follow because the next rule
    // makes them inherit that colour.
    css += fmt::format("{0} button:hover,{1} button:hover{{color:{2}!important;}}\n",
                       fmt::format("{} #viewer-leaderboard-entry-point", header),
                       fmt::format("{} #live-chat-header-context-menu", header), ink);
    // Icons are 16 px with color:inherit, so they take whatever colour their button has at that
    // moment.
    css += fmt::format(
        "{0} .ytSpecButtonShapeNextIcon,{0} .ytSpecButtonShapeNextIcon *{{width:{1}px!important;"
        "height:{1}px!important;margin:0!important;color:inherit!important;fill:currentColor;}}\n",
        header, iconSide);
    // The leaderboard's count chip, hidden while it shows no number.
    css += fmt::format(
        "{0}{{display:inline-flex!important;align-items:center!important;box-sizing:border-box!important;"
        "height:{1}px!important;margin:0!important;padding:0 {2}px!important;border-radius:{3}px!important;"
        "background:{4}!important;font-size:10px!important;line-height:{1}px!important;"
        "font-variant-numeric:tabular-nums;}}\n",
        chip, chipHeight, chipPadding, chipHeight / 2, lift);
    // An 18 px chip with a 9 px radius (18 / 2) is a pill. This rule hides it when it holds
    // nothing at all.
    css += fmt::format("{}:empty{{display:none!important;}}\n", chip);
    // Engines without :has() drop only this rule.
    css += fmt::format(
        "{0}:not(:has(yt-animated-rolling-number)),{0}:has(yt-animated-rolling-number:empty):not(:has("
        "yt-animated-rolling-number:not(:empty))){{display:none!important;}}\n",
        chip);
    // The rolling count uses the same rounded family and weight as the button labels.
    css += fmt::format(
        "{} yt-animated-rolling-number{{font-family:{}!important;font-size:10px!important;"
        "font-weight:600!important;}}\n",
        chip, rounded);
    // Open menus, below the bar.
    css += fmt::format(
        "tp-yt-iron-dropdown:has(yt-live-chat-toggle-renderer),{0} tp-yt-iron-dropdown{{top:{1}px!important;}}\n"
        "tp-yt-iron-dropdown:has(yt-live-chat-toggle-renderer) ytd-menu-popup-renderer,"
        "{0} tp-yt-iron-dropdown tp-yt-paper-listbox{{max-height:calc(100vh - 50px)!important;}}\n",
        header, menuTop);
    // Open popups get a 10 px radius, a dark shadow with a faint 1 px outline, and 8 px of padding
    // above and below their list.
    css += fmt::format(
        "ytd-menu-popup-renderer,{0} tp-yt-iron-dropdown .dropdown-content,{0} tp-yt-iron-dropdown "
        "tp-yt-paper-listbox{{border-radius:{1}px!important;}}\n"
        "ytd-menu-popup-renderer,{0} tp-yt-iron-dropdown .dropdown-content{{box-shadow:0 8px 24px "
        "rgba(0,0,0,.45),0 0 0 1px rgba(255,255,255,.06)!important;}}\n"
        "ytd-menu-popup-renderer #items,{0} tp-yt-iron-dropdown tp-yt-paper-listbox{{padding:8px 0!important;}}\n",
        header, popupRadius);
    // Popup rows are 36 px tall with 12 px sides. Their toggle's own text label is hidden, leaving
    // only the switch beside the row's text.
    css += fmt::format(
        "ytd-menu-popup-renderer tp-yt-paper-item{{display:flex!important;align-items:center!important;"
        "height:{0}px!important;min-height:{0}px!important;padding:0 {1}px!important;}}\n"
        "ytd-menu-popup-renderer tp-yt-paper-item yt-icon{{width:20px!important;height:20px!important;"
        "margin-right:{1}px!important;}}\n"
        "ytd-menu-popup-renderer tp-yt-paper-item yt-formatted-string{{flex:1 1 auto!important;"
        "margin-right:{1}px!important;font-size:13px!important;line-height:20px!important;}}\n"
        "ytd-menu-popup-renderer yt-live-chat-toggle-renderer #toggle{{margin:0!important;}}\n"
        "ytd-menu-popup-renderer yt-live-chat-toggle-renderer #toggle-label{{display:none!important;}}\n",
        rowHeight, sidePadding);
    // The header's dropdown list is capped at the viewport width less 24 px. Its rows keep the 36
    // px minimum height.
    css += fmt::format(
        "{0} tp-yt-iron-dropdown tp-yt-paper-listbox{{max-width:calc(100vw - 24px)!important;}}\n"
        "{0} tp-yt-iron-dropdown tp-yt-paper-item{{min-height:{1}px!important;padding:8px {2}px!important;}}\n"
        "{0} tp-yt-iron-dropdown tp-yt-paper-item-body{{min-height:0!important;}}\n"
        "{0} tp-yt-iron-dropdown tp-yt-paper-item #item-with-badge,{0} tp-yt-iron-dropdown tp-yt-paper-item "
        "#label{{font-size:13px!important;line-height:20px!important;}}\n"
        "{0} tp-yt-iron-dropdown tp-yt-paper-item #subtitle{{font-size:11px!important;line-height:15px!important;"
        "margin-top:2px!important;}}\n",
        header, rowHeight, sidePadding);
    // The paid-message ticker.
    css += fmt::format(
        "yt-live-chat-renderer yt-live-chat-ticker-renderer #container{{padding:{0}px 0 0 0!important;}}\n"
        "yt-live-chat-renderer yt-live-chat-ticker-renderer #ticker-bar{{padding:0 {1}px {0}px!important;}}\n"
        "yt-live-chat-renderer yt-live-chat-ticker-renderer #content{{padding:0 8px 0 3px!important;}}\n"
        "yt-live-chat-renderer yt-live-chat-ticker-renderer #author-photo,"
        "yt-live-chat-renderer yt-live-chat-ticker-renderer #author-photo img,"
        "yt-live-chat-renderer yt-live-chat-ticker-renderer #sticker,"
        "yt-live-chat-renderer yt-live-chat-ticker-renderer #sticker img{{width:16px!important;"
        "height:16px!important;margin-right:6px!important;}}\n",
        tickerGap, sidePadding);
    // The first messages below the bar fade out.
    css += fmt::format(
        "yt-live-chat-item-list-renderer #contents::after{{content:'';position:absolute;top:0;left:0;right:0;"
        "height:{}px;z-index:0;pointer-events:none;background:linear-gradient(to bottom,#0f0f0f,"
        "rgba(15,15,15,0));}}\n",
        fadeHeight);
    // The ticker spacing uses tickerGap (6 px) above and below. The fade gradient is written with
    // fixed colours, not themed properties, so a theme change leaves it as it is.
    return css;
}

// A text as a JSON string literal; "" when it cannot be encoded.
std::string jsonLiteral(std::string_view text) {
    // dump() writes the text quoted and escaped, so "--tel-bar" becomes "\"--tel-bar\"". If
    // dumping throws, the empty literal keeps the generated script well formed.
    try {
        return Json(std::string(text)).dump();
    } catch (const Json::exception&) {
        return "\"\"";
    }
}

// Maps 0…1 onto 0…255, rounding and clamping: 0.5 becomes 128 (127.5 rounded), 1.2 becomes 255 and
// -0.1 becomes 0.
int channel255(double component) { return static_cast<int>(std::clamp(std::round(component * 255.0), 0.0, 255.0)); }

}  // namespace

const Colors& Colors::ember() {
    // The same four colours the sheet uses as fallbacks. Being a function-local static, the
    // reference stays valid for the whole program.
    static const Colors colors{"#17120e", "#f5ede3", "#c7b8a8", "rgba(255,255,255,0.1)"};
    return colors;
}

const std::string& styleSheet() {
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe.
    static const std::string sheet = buildSheet();
    return sheet;
}

// The output looks like "(function(){try{var
// s=document.documentElement.style;s.setProperty("--tel-bar","#17120e");…}catch(e){}})();". Each
// value goes through jsonLiteral, so a quote in it cannot end the string early. A throw inside
// stays in the page's catch.
std::string themeScript(const Colors& colors) {
    std::string out = "(function(){try{var s=document.documentElement.style;";
    // The pairs point at the fields rather than copying them. The properties are set in the order
    // bar, ink, icon, lift.
    for (const auto& [property, value] :
         {std::pair{barProperty, &colors.bar}, std::pair{inkProperty, &colors.ink},
          std::pair{iconProperty, &colors.icon}, std::pair{liftProperty, &colors.lift}}) {
        out += "s.setProperty(" + jsonLiteral(property) + "," + jsonLiteral(*value) + ");";
    }
    out += "}catch(e){}})();";
    return out;
}

std::string cssColor(const RGBAColor& color) {
    const int r = channel255(color.red);
    const int g = channel255(color.green);
    const int b = channel255(color.blue);
    // Opaque colours become hex: red 1, green 0.5, blue 0 gives "#ff8000".
    if (color.alpha >= 1) return fmt::format("#{:02x}{:02x}{:02x}", r, g, b);
    // Negative opacity counts as 0, and the value is rounded to hundredths: 0.456 gives 45.6,
    // rounded to 46, so 0.46.
    const double alpha = std::round(std::max(color.alpha, 0.0) * 100.0) / 100.0;
    std::string written = fmt::format("{}", alpha);
    // The shortest form of a double keeps one decimal: 0 is "0.0".
    if (written.find_first_of(".e") == std::string::npos) written += ".0";
    // For example, white at opacity 0.1 gives "rgba(255,255,255,0.1)".
    return fmt::format("rgba({},{},{},{})", r, g, b, written);
}

Colors colors(const ThemePalette& palette) {
    // The aggregate fills the fields in declaration order: bar from chrome, ink from primary text,
    // icon from chrome text, lift from the overlay ink at 0.1.
    return {cssColor(palette.chromeNS), cssColor(palette.textPrimaryNS), cssColor(palette.textChromeNS),
            cssColor(palette.overlayInkNSAt(0.1))};
}

// Palette to colours to script, with no state kept between calls.
std::string currentThemeScript(const ThemePalette& palette) { return themeScript(colors(palette)); }

}  // namespace telvane::LiveChatHeaderStyle
