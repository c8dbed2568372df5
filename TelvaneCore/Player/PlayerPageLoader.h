#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Player/PlayerPageMessages.h"

namespace telvane {

// What goes into a player web view before its page loads: which page-script
// set, the boot script's codec rules, the consent cookies, and the saved
// copy's staged page. The web layer installs and loads; this decides.
namespace PlayerPageLoader {

// The boot script's variants; the player page script follows each.
enum class ScriptSet {
    standard,    // the rejects of the hardware-decode setting
    forcedH264,  // every codec but H.264 refused, locked
    waived,      // nothing refused
};

// Forced H.264 wins over waived rejects.
ScriptSet scriptSet(bool forcedH264, bool rejectsWaived);

struct BootArguments {
    std::vector<std::string> codecs;
    std::vector<std::string> patterns;
    bool locked = false;
    bool operator==(const BootArguments&) const = default;
};
// `hardware` is what the pages reported, or the platform's answer while none did.
BootArguments bootArguments(ScriptSet set, bool hardwareOnly, YouTubeURL::CodecReport hardware);

// A controller's scripts are left alone when they already are exactly the set.
bool isInstalled(const std::vector<std::string>& installed, std::string_view bootScript, std::string_view pageScript);

// A load plays the saved copy when the id its file names is the video's.
bool playsLocalCopy(const std::optional<std::string>& copyVideoId, std::string_view videoId);

inline constexpr std::string_view stagingFolderName = ".telvane-play";
// "<downloads>/.telvane-play/.telvane-player.html".
std::string localPlayerPagePath(std::string_view downloadsFolder);

// What a closing window's page is replaced with: nothing plays on.
inline constexpr std::string_view blankPageHTML = R"(<html><body style="background:#111"></body></html>)";

// One consent cookie for the site's domain, set once per process before the
// first player page loads.
struct ConsentCookie {
    std::string domain;  // the site's domain with a leading "."
    std::string path;
    std::string name;
    std::string value;
    bool secure = true;

    // "CONSENT=YES+; Domain=.<domain>; Path=/; Secure", as a Set-Cookie header reads it.
    std::string text() const;
    bool operator==(const ConsentCookie&) const = default;
};
std::vector<ConsentCookie> consentCookies();

// "nav: <id> failed provisionally — <domain> <code>" (or "after commit").
std::string navigationFailureLine(std::string_view videoId, bool provisional, std::string_view domain, long code);

}  // namespace PlayerPageLoader

}  // namespace telvane
