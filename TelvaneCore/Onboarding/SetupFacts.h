#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Onboarding/SetupChecklist.h"

namespace telvane {

// How the setup's facts are read on a Linux desktop: the login item is the
// autostart entry, notification permission is a notification server that
// answers on the session bus, and the settings fixes open the desktop's own
// settings program.
namespace SetupFacts {

// `$XDG_CONFIG_HOME/autostart/telvane.desktop`, or under `~/.config` when
// the variable is unset or not absolute.
std::string autostartEntryPath(std::string_view configHome, std::string_view home);
// The entry that starts the program with the session.
std::string autostartEntry(std::string_view executable);
// Whether an entry's text starts the program: it exists and is not hidden
// or switched off.
bool autostartEnabled(const std::optional<std::string>& entryText);

// A server that answered the capabilities question lets the program notify;
// none that answers leaves it no way to.
SetupNotificationAuthorization notificationAuthorization(const std::optional<std::vector<std::string>>& capabilities);

// The programs that may open a settings address, in the order to try; empty
// for an address that names no desktop settings panel.
struct SettingsCommand {
    std::string program;
    std::vector<std::string> arguments;
    bool operator==(const SettingsCommand&) const = default;
};
std::vector<SettingsCommand> settingsCommands(std::string_view paneURL);

}  // namespace SetupFacts

}  // namespace telvane
