/*
 * Maps each appearance choice (colour theme, tray layout, PipBarStyle) to the title and one-line
 * description a picker shows. Each function is a plain switch over its enum, with no shared state
 * and no order of calls.
 */
#include "TelvaneCore/Tray/Appearance.h"

namespace telvane::AppearanceText {

// Every enumerator has its own case. The return after the switch runs only for a value outside the
// enum, such as one cast from a stored integer. It then falls back to "Ember", the title of
// ColorThemes::defaultTheme.
std::string_view title(ColorTheme theme) {
    switch (theme) {
        case ColorTheme::ember: return "Ember";
        case ColorTheme::slate: return "Slate";
        case ColorTheme::midnight: return "Midnight";
        case ColorTheme::paper: return "Paper";
        case ColorTheme::automatic: return "Automatic";
    }
    return "Ember";
}

// Unlike the titles, a value outside the enum gets an empty description rather than the default
// theme's.
std::string_view blurb(ColorTheme theme) {
    switch (theme) {
        case ColorTheme::ember: return "Warm charcoal and amber, as it has always been.";
        case ColorTheme::slate: return "Cool blue-grey with a sky-blue accent.";
        case ColorTheme::midnight: return "True black, outlined cards, a yellow accent.";
        case ColorTheme::paper: return "Light, for Light Mode.";
        case ColorTheme::automatic: return "Paper in Light Mode, your dark theme in Dark Mode.";
    }
    return {};
}

// Same fallback as the theme titles: an out-of-range layout reads "Classic", the title of
// TrayLayouts::defaultLayout.
std::string_view title(TrayLayout layout) {
    switch (layout) {
        case TrayLayout::classic: return "Classic";
        case TrayLayout::tidy: return "Tidy";
        case TrayLayout::quiet: return "Quiet";
        case TrayLayout::dense: return "Dense";
    }
    return "Classic";
}

std::string_view blurb(TrayLayout layout) {
    switch (layout) {
        case TrayLayout::classic: return "The tray as it has always looked.";
        case TrayLayout::tidy: return "Same layout, one spacing scale, red only for live.";
        case TrayLayout::quiet: return "No card boxes; the picture leads, two-line titles.";
        case TrayLayout::dense: return "Thumbnail rows; fits about twice as many.";
    }
    return {};
}

// Only two cases. An out-of-range style reads "Classic", the title of PipBarStyles::defaultStyle,
// and its blurb below is empty.
std::string_view title(PipBarStyle style) {
    switch (style) {
        case PipBarStyle::classic: return "Classic";
        case PipBarStyle::clean: return "Clean";
    }
    return "Classic";
}

std::string_view blurb(PipBarStyle style) {
    switch (style) {
        case PipBarStyle::classic: return "The bar as it has always looked.";
        case PipBarStyle::clean: return "A soft gradient, and the buttons grouped on the right.";
    }
    return {};
}

}  // namespace telvane::AppearanceText
