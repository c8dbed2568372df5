#pragma once

#include <string>
#include <string_view>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// How channel names are shown, chosen by the user; stored by case name.
enum class NameStyle { asWritten, titleCase, uppercase, lowercase };

template <>
struct EnumText<NameStyle> {
    static constexpr std::array<std::pair<NameStyle, std::string_view>, 4> names{{
        {NameStyle::asWritten, "asWritten"},
        {NameStyle::titleCase, "titleCase"},
        {NameStyle::uppercase, "uppercase"},
        {NameStyle::lowercase, "lowercase"},
    }};
};

namespace NameStyles {

inline constexpr NameStyle defaultStyle = NameStyle::asWritten;

// The picker title: "As written", "Title Case", "UPPERCASE", "lowercase".
std::string_view title(NameStyle style);

// The name as shown, cased under the given ICU locale id ("tr_TR"); the
// first form uses the process's default locale.
std::string apply(NameStyle style, std::string_view name);
std::string apply(NameStyle style, std::string_view name, std::string_view locale);

}  // namespace NameStyles

}  // namespace telvane
