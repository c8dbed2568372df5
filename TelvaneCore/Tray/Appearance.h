#pragma once

// The panel's appearance choices, stored by their case names.

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

enum class ColorTheme { ember, slate, midnight, paper, automatic };

// The theme used in Dark Mode: only ember, slate and midnight have dark forms.
constexpr ColorTheme asDark(ColorTheme theme) {
    return theme == ColorTheme::slate || theme == ColorTheme::midnight ? theme : ColorTheme::ember;
}

enum class TrayLayout { classic, tidy, quiet, dense };
enum class PipBarStyle { classic, clean };
enum class NameStyle { asWritten, titleCase, uppercase, lowercase };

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

template <>
struct EnumText<NameStyle> {
    static constexpr std::array<std::pair<NameStyle, std::string_view>, 4> names{{
        {NameStyle::asWritten, "asWritten"},
        {NameStyle::titleCase, "titleCase"},
        {NameStyle::uppercase, "uppercase"},
        {NameStyle::lowercase, "lowercase"},
    }};
};

}  // namespace telvane
