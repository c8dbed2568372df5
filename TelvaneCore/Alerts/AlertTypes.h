#pragma once

// How and when the user is alerted, as the settings store them.

#include "TelvaneCore/Model/NotificationScreen.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

enum class AlertStyle { toasts, system, both, off };

constexpr bool showsToasts(AlertStyle s) { return s == AlertStyle::toasts || s == AlertStyle::both; }
constexpr bool showsBanners(AlertStyle s) { return s == AlertStyle::system || s == AlertStyle::both; }

// When an upcoming stream alerts.
enum class UpcomingAlertMode { off, whenScheduled, beforeStart };

template <>
struct EnumText<UpcomingAlertMode> {
    static constexpr std::array<std::pair<UpcomingAlertMode, std::string_view>, 3> names{{
        {UpcomingAlertMode::off, "off"},
        {UpcomingAlertMode::whenScheduled, "whenScheduled"},
        {UpcomingAlertMode::beforeStart, "beforeStart"},
    }};
};

}  // namespace telvane
