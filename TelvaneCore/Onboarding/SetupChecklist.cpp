/*
 * Turns a SetupInputs snapshot into the setup checklist: fixed row titles and explanations, a
 * light and reason for each row, the button action for a light that is not green, and whether
 * setup counts as ready. status is the core, and fix and isReady both call it, so changing a row's
 * light rule also changes its fix and its effect on readiness. The file also maps a chosen browser
 * to its cookie locations under the home folder and decides from a fresh state directory whether
 * to show setup and what to do at launch.
 */
#include "TelvaneCore/Onboarding/SetupChecklist.h"

#include "TelvaneCore/Support/PlatformTexts.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::SetupChecklist {

namespace {

// A chosen browser trimmed; blank counts as none.
std::optional<std::string> nonBlank(const std::optional<std::string>& text) {
    // Whitespace-only text counts as no browser, so "  " and nullopt both give nullopt.
    if (!text) return std::nullopt;
    std::string t = text::trimmed(*text);
    if (t.empty()) return std::nullopt;
    return t;
}

}  // namespace

// Built once on first call and then reused, and callers keep references into it.
const std::array<SetupRow, 5>& rowTable() {
    static const std::array<SetupRow, 5> table{{
        {SetupRowID::notifications, "Notifications",
         "How you hear that a channel went live when the app is in the background."},
        {SetupRowID::youtube, "YouTube account", "Not needed: the app checks your channels without signing in."},
        {SetupRowID::saves, "Saves",
         "yt-dlp downloads a video for offline watching, and it needs your browser's cookies to get past the bot "
         "wall."},
        {SetupRowID::channels, "Channels", "The app watches the channels you follow. One is enough to start."},
        {SetupRowID::login, "Start at login", "A tray app that is not running cannot tell you anything."},
    }};
    return table;
}

const SetupRow& row(SetupRowID id) {
    for (const auto& r : rowTable()) {
        if (r.id == id) return r;
    }
    // Reached only for an id missing from the table, and it returns the first row so the reference
    // is always valid.
    return rowTable().front();
}

// Looks each row up through row() so titles live in one place, and saves is not among them.
const std::vector<SetupRow>& rows() {
    static const std::vector<SetupRow> listed{row(SetupRowID::notifications), row(SetupRowID::youtube),
                                              row(SetupRowID::channels), row(SetupRowID::login)};
    return listed;
}

SetupStatus status(SetupRowID id, const SetupInputs& inputs) {
    using Auth = SetupNotificationAuthorization;
    switch (id) {
        case SetupRowID::notifications:
            switch (inputs.notifications) {
                case Auth::authorized:
                case Auth::provisional: return {SetupLight::green, ""};
                case Auth::notDetermined:
                    return {SetupLight::amber, "Not allowed yet. Nothing is asked until you press Allow."};
                case Auth::denied:
                    return {SetupLight::red, "Turned off for Telvane in the desktop's notification settings."};
            }
            // An authorization value outside the four cases leaves the switch and ends as green
            // below.
            break;
        case SetupRowID::youtube:
            if (inputs.signedIn) return {SetupLight::green, ""};
            return {SetupLight::optional, "Optional: sign in for members-only streams and steadier checks."};
        // Checked in order: no yt-dlp is red, then a missing browser and then unreadable cookies
        // are amber.
        case SetupRowID::saves: {
            if (!inputs.ytDlpFound)
                return {SetupLight::red, "yt-dlp is not on " + std::string(PlatformTexts::thisComputer) + "."};
            const auto browser = nonBlank(inputs.cookieBrowser);
            if (!browser)
                return {SetupLight::amber, "No browser chosen for cookies \u2014 saves hit YouTube's bot wall."};
            if (inputs.cookieReadable) return {SetupLight::green, ""};
            return {SetupLight::amber, std::string(PlatformTexts::thisComputerSentence) +
                                           " is blocking Telvane from reading " + *browser + "'s cookies."};
        }
        case SetupRowID::channels:
            if (inputs.channelCount <= 0) return {SetupLight::red, "No channels followed yet."};
            return {SetupLight::green, ""};
        case SetupRowID::login:
            if (inputs.loginItemEnabled) return {SetupLight::green, ""};
            return {SetupLight::amber, "Telvane will not start when you log in."};
    }
    return {SetupLight::green, ""};
}

SetupFix fix(SetupRowID id, const SetupInputs& inputs) {
    using Kind = SetupFix::Kind;
    // A green row gets no action, so each case below deals only with a light that is not green.
    if (status(id, inputs).light == SetupLight::green) return SetupFix::of(Kind::none);
    switch (id) {
        case SetupRowID::notifications:
            if (inputs.notifications == SetupNotificationAuthorization::notDetermined)
                return SetupFix::of(Kind::requestNotifications);
            // Reached for denied, where the fix opens the notification settings pane instead of
            // asking.
            return SetupFix::openPane(notificationsPaneURL);
        case SetupRowID::youtube: return SetupFix::of(Kind::signIn);
        case SetupRowID::saves:
            if (!inputs.ytDlpFound) return SetupFix::openURL(ytDlpInstallURL);
            if (!nonBlank(inputs.cookieBrowser)) return SetupFix::of(Kind::chooseBrowser);
            return SetupFix::openPane(filesAndFoldersPaneURL);
        // A red channels row still offers no button.
        case SetupRowID::channels: return SetupFix::of(Kind::none);
        case SetupRowID::login: return SetupFix::of(Kind::registerLogin);
    }
    return SetupFix::of(Kind::none);
}

bool blocks(SetupRowID id) {
    return id == SetupRowID::notifications || id == SetupRowID::saves || id == SetupRowID::channels;
}

bool isReady(const SetupInputs& inputs) {
    // Only listed rows count, so saves, which rows() leaves out, never holds readiness back even
    // though blocks marks it.
    for (const auto& r : rows()) {
        if (blocks(r.id) && status(r.id, inputs).light != SetupLight::green) return false;
    }
    return true;
}

bool offersAPIKeyLink(const SetupInputs& inputs) { return !inputs.hasKey; }

std::vector<std::string> cookiePaths(const std::optional<std::string>& browser, std::string_view home) {
    const auto name = nonBlank(browser);
    if (!name) return {};
    // Matching ignores case after trimming: " Chromium " becomes "chromium" and, with home
    // "/home/a", yields "/home/a/.config/chromium/Default/Cookies" and
    // "/home/a/snap/chromium/common/chromium/Default/Cookies".
    const std::string key = text::lowercased(*name);
    const std::string base(home);
    const std::string config = base + "/.config";
    if (key == "brave") return {config + "/BraveSoftware/Brave-Browser/Default/Cookies"};
    if (key == "chrome") return {config + "/google-chrome/Default/Cookies"};
    // The packaged Chromium and the snap one keep their profiles apart.
    if (key == "chromium")
        return {config + "/chromium/Default/Cookies", base + "/snap/chromium/common/chromium/Default/Cookies"};
    if (key == "edge") return {config + "/microsoft-edge/Default/Cookies"};
    // The packaged Firefox and the snap one keep their profiles apart.
    if (key == "firefox") return {base + "/.mozilla/firefox", base + "/snap/firefox/common/.mozilla/firefox"};
    // An unknown name gives no paths, the same as no browser.
    return {};
}

bool shouldShowSetup(bool freshStateDirectory, bool isTestRun) { return freshStateDirectory && !isTestRun; }

SetupLaunchPlan launchPlan(bool freshStateDirectory, bool isTestRun) {
    // A fresh state directory registers the login item unless this is a test run, and
    // notifications are asked for at launch only when the directory is not fresh.
    return {.asksForNotifications = !freshStateDirectory, .registersLoginItem = freshStateDirectory && !isTestRun};
}

}  // namespace telvane::SetupChecklist
