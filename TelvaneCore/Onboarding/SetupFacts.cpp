/*
 * Reads and writes the setup facts for a Linux desktop: where the autostart entry lives and what
 * it contains, whether the entry's text leaves autostart on, how a notification server's answer
 * maps to a permission, and which desktop settings programs open a checklist pane address.
 */
#include "TelvaneCore/Onboarding/SetupFacts.h"

#include <sstream>

#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::SetupFacts {

std::string autostartEntryPath(std::string_view configHome, std::string_view home) {
    // The base-directory rules ignore a relative value.
    const std::string base = configHome.starts_with('/') ? std::string(configHome) : std::string(home) + "/.config";
    return base + "/autostart/" + std::string(AppIdentity::desktopEntryName) + ".desktop";
}

std::string autostartEntry(std::string_view executable) {
    // The executable is quoted so a path with spaces stays one Exec argument.
    return "[Desktop Entry]\nType=Application\nName=Telvane\nExec=\"" + std::string(executable) +
           "\"\nX-GNOME-Autostart-enabled=true\n";
}

// Missing text means there is no entry, so autostart is off. Otherwise any line with Hidden=true
// or X-GNOME-Autostart-enabled=false turns it off, and a later line cannot turn it back on; values
// ignore case, so "Hidden = TRUE" counts.
bool autostartEnabled(const std::optional<std::string>& entryText) {
    if (!entryText) return false;
    std::istringstream lines(*entryText);
    std::string line;
    while (std::getline(lines, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        // Keys compare exactly; blanks around "=" do not count.
        const std::string key = text::trimmed(std::string_view(line).substr(0, equals));
        const std::string value = text::lowercased(text::trimmed(std::string_view(line).substr(equals + 1)));
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false")) {
            return false;
        }
    }
    return true;
}

SetupNotificationAuthorization notificationAuthorization(const std::optional<std::vector<std::string>>& capabilities) {
    // Only authorized or denied come out, so this never reports an undecided permission.
    return capabilities ? SetupNotificationAuthorization::authorized : SetupNotificationAuthorization::denied;
}

std::vector<SettingsCommand> settingsCommands(std::string_view paneURL) {
    if (paneURL == SetupChecklist::notificationsPaneURL) {
        return {{"gnome-control-center", {"notifications"}},
                {"systemsettings", {"kcm_notifications"}},
                {"xfce4-notifyd-config", {}}};
    }
    if (paneURL == SetupChecklist::filesAndFoldersPaneURL) {
        return {{"gnome-control-center", {"privacy"}}, {"systemsettings", {"kcm_filetypes"}}};
    }
    return {};
}

}  // namespace telvane::SetupFacts
