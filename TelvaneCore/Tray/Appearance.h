#pragma once

// The panel's appearance choices, stored by their case names.

#include <array>
#include <string_view>

#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneCore/Tray/NameStyle.h"

namespace telvane {

enum class ColorTheme { ember, slate, midnight, paper, automatic };
enum class TrayLayout { classic, tidy, quiet, dense };
enum class PipBarStyle { classic, clean };

// The theme used in Dark Mode: only ember, slate and midnight have dark forms.
constexpr ColorTheme asDark(ColorTheme theme) {
    return theme == ColorTheme::slate || theme == ColorTheme::midnight ? theme : ColorTheme::ember;
}

namespace ColorThemes {

inline constexpr ColorTheme defaultTheme = ColorTheme::ember;
// The themes that may serve as the dark theme, in picker order.
inline constexpr std::array<ColorTheme, 3> darkChoices{ColorTheme::ember, ColorTheme::slate, ColorTheme::midnight};

// The theme painted: automatic follows the system (the dark theme made dark,
// or paper); every other theme is itself.
constexpr ColorTheme resolved(ColorTheme theme, ColorTheme dark, bool systemIsDark) {
    if (theme != ColorTheme::automatic) return theme;
    return systemIsDark ? asDark(dark) : ColorTheme::paper;
}

}  // namespace ColorThemes

namespace TrayLayouts {
inline constexpr TrayLayout defaultLayout = TrayLayout::classic;
}

namespace PipBarStyles {
inline constexpr PipBarStyle defaultStyle = PipBarStyle::classic;
}

// Picker titles and one-line descriptions.
namespace AppearanceText {

std::string_view title(ColorTheme theme);
std::string_view blurb(ColorTheme theme);
std::string_view title(TrayLayout layout);
std::string_view blurb(TrayLayout layout);
std::string_view title(PipBarStyle style);
std::string_view blurb(PipBarStyle style);

}  // namespace AppearanceText

template <>
struct EnumText<ColorTheme> {
    static constexpr std::array<std::pair<ColorTheme, std::string_view>, 5> names{{
        {ColorTheme::ember, "ember"},
        {ColorTheme::slate, "slate"},
        {ColorTheme::midnight, "midnight"},
        {ColorTheme::paper, "paper"},
        {ColorTheme::automatic, "automatic"},
    }};
};

template <>
struct EnumText<TrayLayout> {
    static constexpr std::array<std::pair<TrayLayout, std::string_view>, 4> names{{
        {TrayLayout::classic, "classic"},
        {TrayLayout::tidy, "tidy"},
        {TrayLayout::quiet, "quiet"},
        {TrayLayout::dense, "dense"},
    }};
};

template <>
struct EnumText<PipBarStyle> {
    static constexpr std::array<std::pair<PipBarStyle, std::string_view>, 2> names{{
        {PipBarStyle::classic, "classic"},
        {PipBarStyle::clean, "clean"},
    }};
};

}  // namespace telvane
