#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "TelvaneCore/Support/Json.h"

namespace telvane {

// Who the application is: one source for the log subsystem, the keyring
// service, queue labels, user-facing names and the version label.
namespace AppIdentity {

inline constexpr std::string_view bundleId = "app.telvane.Telvane";
inline constexpr std::string_view productName = "Telvane";
// The desktop entry's name (without ".desktop"): the installed launcher, the
// autostart entry and the notifications' "desktop-entry" hint all use it.
inline constexpr std::string_view desktopEntryName = "telvane";

// An installed copy keeps its resources in "share/telvane" beside the "bin"
// folder that holds the program.
inline std::filesystem::path installedDataFolder(const std::filesystem::path& executableFolder) {
    return executableFolder.parent_path() / "share" / "telvane";
}

// The panel footer's version label from build information with the keys
// "CFBundleShortVersionString" and "CFBundleVersion": "v1.4.2/250314.0931",
// "v1.4.2", "57", or "dev". A date-stamped build yyyyMMdd.HHmm… is shortened
// to yyMMdd.HHmm. `info` is an object or nothing.
std::string versionLabel(const Json* info);

}  // namespace AppIdentity

}  // namespace telvane
