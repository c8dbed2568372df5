#pragma once

#include <string_view>

#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// Which display shows toasts, new player windows and the panel.
enum class NotificationScreen { followPointer, largest, builtIn };

template <>
struct EnumText<NotificationScreen> {
    static constexpr std::array<std::pair<NotificationScreen, std::string_view>, 3> names{{
        {NotificationScreen::followPointer, "followPointer"},
        {NotificationScreen::largest, "largest"},
        {NotificationScreen::builtIn, "builtIn"},
    }};
};

// The choice as the settings window offers it.
std::string_view titleOf(NotificationScreen screen);
std::string_view detailOf(NotificationScreen screen);

}  // namespace telvane
