#pragma once

// How and when the user is alerted, as the settings store them.

#include <string>
#include <string_view>

#include "TelvaneCore/Model/NotificationScreen.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// Not stored: the settings keep the two switches it is made of.
enum class AlertStyle { toasts, system, both, off };

constexpr bool showsToasts(AlertStyle s) { return s == AlertStyle::toasts || s == AlertStyle::both; }
constexpr bool showsBanners(AlertStyle s) { return s == AlertStyle::system || s == AlertStyle::both; }

template <>
struct EnumText<AlertStyle> {
    static constexpr std::array<std::pair<AlertStyle, std::string_view>, 4> names{{
        {AlertStyle::toasts, "toasts"},
        {AlertStyle::system, "system"},
        {AlertStyle::both, "both"},
        {AlertStyle::off, "off"},
    }};
};

namespace AlertStyles {

constexpr AlertStyle fromSwitches(bool toasts, bool banners) {
    if (toasts && banners) return AlertStyle::both;
    if (toasts) return AlertStyle::toasts;
    if (banners) return AlertStyle::system;
    return AlertStyle::off;
}

std::string_view label(AlertStyle style);
// The settings pane's line under the chosen style.
std::string explanation(AlertStyle style);

}  // namespace AlertStyles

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

namespace UpcomingAlertModes {

std::string_view title(UpcomingAlertMode mode);

}  // namespace UpcomingAlertModes

}  // namespace telvane
