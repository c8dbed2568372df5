/*
 * Decides what the web layer puts into a player page load: the boot-script set and its codec
 * arguments, whether the installed scripts already match, whether a load plays the saved copy and
 * where its page is staged, the consent cookies, and the log line of a failed navigation. None of
 * it keeps state.
 */
#include "TelvaneCore/Player/PlayerPageLoader.h"

#include <filesystem>

#include <fmt/format.h>

#include "TelvaneCore/Player/DecodePolicy.h"
#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane::PlayerPageLoader {

ScriptSet scriptSet(bool forcedH264, bool rejectsWaived) {
    if (forcedH264) return ScriptSet::forcedH264;
    if (rejectsWaived) return ScriptSet::waived;
    return ScriptSet::standard;
}

BootArguments bootArguments(ScriptSet set, bool hardwareOnly, YouTubeURL::CodecReport hardware) {
    switch (set) {
        case ScriptSet::standard:
            // Standard hands the hardware-only setting and the reported AV1 and VP9 support to
            // DecodePolicy for both lists, unlocked.
            return {DecodePolicy::codecRejects(hardwareOnly, hardware.av1, hardware.vp9),
                    DecodePolicy::rejectPatterns(hardwareOnly), false};
        // Forced H.264 asks for the rejects as hardware-only with neither codec supported, sends
        // no patterns, and locks them.
        case ScriptSet::forcedH264: return {DecodePolicy::codecRejects(true, false, false), {}, true};
        case ScriptSet::waived: break;
    }
    // Waived reaches here and returns empty lists, unlocked, so nothing is refused.
    return {};
}

bool isInstalled(const std::vector<std::string>& installed, std::string_view bootScript, std::string_view pageScript) {
    // Order counts: exactly the boot script, then the page script. A third script or a swapped
    // pair means a reinstall.
    return installed.size() == 2 && installed[0] == bootScript && installed[1] == pageScript;
}

bool playsLocalCopy(const std::optional<std::string>& copyVideoId, std::string_view videoId) {
    return copyVideoId && *copyVideoId == videoId;
}

std::string localPlayerPagePath(std::string_view downloadsFolder) {
    return (std::filesystem::path(downloadsFolder) / stagingFolderName / PlayerPageScript::localPlayerPageName)
        .string();
}

std::string ConsentCookie::text() const {
    return fmt::format("{}={}; Domain={}; Path={}{}", name, value, domain, path, secure ? "; Secure" : "");
}

std::vector<ConsentCookie> consentCookies() {
    std::vector<ConsentCookie> cookies;
    for (const auto& [name, value] : YouTubeURL::embedConsentCookies) {
        cookies.push_back({"." + std::string(SiteHosts::domain), "/", std::string(name), std::string(value), true});
    }
    return cookies;
}

std::string navigationFailureLine(std::string_view videoId, bool provisional, std::string_view domain, long code) {
    return fmt::format("nav: {} failed {} \u2014 {} {}", videoId, provisional ? "provisionally" : "after commit",
                       domain, code);
}

}  // namespace telvane::PlayerPageLoader
