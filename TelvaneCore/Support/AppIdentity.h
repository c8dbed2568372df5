#pragma once

#include <string>
#include <string_view>

#include "TelvaneCore/Support/Json.h"

namespace telvane {

// Who the application is: one source for the log subsystem, the keyring
// service, queue labels, user-facing names and the version label.
namespace AppIdentity {

inline constexpr std::string_view bundleId = "app.telvane.Telvane";
inline constexpr std::string_view productName = "Telvane";

// The panel footer's version label from build information with the keys
// "CFBundleShortVersionString" and "CFBundleVersion": "v1.4.2/250314.0931",
// "v1.4.2", "57", or "dev". A date-stamped build yyyyMMdd.HHmm… is shortened
// to yyMMdd.HHmm. `info` is an object or nothing.
std::string versionLabel(const Json* info);

}  // namespace AppIdentity

}  // namespace telvane
