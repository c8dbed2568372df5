#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Site/SiteOrigin.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The hidden web view kept loaded on the site's origin so that the next
// player window starts with a warm connection.
namespace PipSpare {

// After start-up, what a first build needs is readied (the web engine's
// check, in a process that ends); the spare itself waits for intent.
inline constexpr double launchDelaySeconds = 6;
inline constexpr double replaceDelaySeconds = 4;
// A build held while the panel showed runs this long after it hides: the
// hide, and whatever the click that hid it opened, go first.
inline constexpr double afterHoldDelaySeconds = 1;
inline constexpr double pressureCooldownSeconds = 300;
// A spare nobody took or warmed for this long goes: an idle tray holds no renderer.
inline constexpr double idleDropSeconds = 180;
inline constexpr std::string_view origin = site::webOrigin;

// The origin followed by "/".
std::string baseURL(std::string_view siteOrigin = origin);

// A one-line page that preconnects to the origin; empty without preconnect.
std::string document(bool preconnect, std::string_view siteOrigin = origin);

bool shouldBuild(bool armed, bool hasSpare, bool buildPending, std::optional<Date> droppedForPressureAt, Date now);

}  // namespace PipSpare

}  // namespace telvane
