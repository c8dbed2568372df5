/*
 * Decodes, normalizes and encodes the application settings. fromJSON reads each key on its own, so
 * a missing or malformed value costs only that field, which gets its fallback, then passes the
 * whole value through built. built clamps numbers, trims paths, vets the cookie browser and fills
 * blank templates, and defaults is built the same way from a default-constructed value. toJSON
 * writes every field back, adding the older preferH264InPips key.
 */
#include "TelvaneCore/Settings/AppSettings.h"

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Saves/YtDlp.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

// Blank or whitespace-only text means unset: "  " gives none, and " /opt/yt-dlp " gives
// "/opt/yt-dlp".
std::optional<std::string> trimmedPath(const std::optional<std::string>& path) {
    if (!path) return std::nullopt;
    std::string t = text::trimmed(*path);
    if (t.empty()) return std::nullopt;
    return t;
}

// Matched without regard to case against YtDlp::cookieBrowsers and kept lowercased: " Firefox "
// becomes "firefox", while a browser not in that list becomes none.
std::optional<std::string> allowedCookieBrowser(const std::optional<std::string>& name) {
    auto t = trimmedPath(name);
    if (!t) return std::nullopt;
    const std::string lower = text::lowercased(*t);
    for (auto allowed : YtDlp::cookieBrowsers) {
        if (lower == allowed) return lower;
    }
    return std::nullopt;
}

// One key read on its own: any failure gives the fallback.
template <class T>
T readOr(const Json& object, std::string_view key, T fallback) {
    // A missing key and a value decodeJSON refuses both give the fallback; other keys are
    // unaffected.
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    auto value = decodeJSON<T>(*it, DateForm::referenceSeconds);
    return value ? std::move(*value) : std::move(fallback);
}

template <class T>
std::optional<T> readOptional(const Json& object, std::string_view key) {
    // Missing and undecodable are both none, so callers cannot tell them apart.
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    auto value = decodeJSON<T>(*it, DateForm::referenceSeconds);
    if (!value) return std::nullopt;
    return std::move(*value);
}

}  // namespace

AppSettings AppSettings::built(AppSettings s) {
    // A lead not among reminderMinuteChoices is reset to 30.
    if (std::find(std::begin(reminderMinuteChoices), std::end(reminderMinuteChoices), s.upcomingReminderMinutes) ==
        std::end(reminderMinuteChoices)) {
        s.upcomingReminderMinutes = 30;
    }
    s.toastAutoDismissSeconds = std::max(0L, s.toastAutoDismissSeconds);
    // NaN is tested first because std::clamp passes NaN through; otherwise 150 becomes 200 and
    // 1000 becomes 800.
    s.listHeight = std::isnan(s.listHeight) ? 200 : std::clamp(s.listHeight, 200.0, 800.0);
    s.tweetTemplate = normalizedTweetTemplate(s.tweetTemplate);
    s.historyTweetTemplate = normalizedHistoryTweetTemplate(s.historyTweetTemplate);
    s.ytDlpPath = trimmedPath(s.ytDlpPath);
    s.downloadsPath = trimmedPath(s.downloadsPath);
    s.ytDlpCookiesBrowser = allowedCookieBrowser(s.ytDlpCookiesBrowser);
    // Negative days become 0, and anything above retentionDayCap becomes the cap.
    s.saveRetentionDays = std::clamp(s.saveRetentionDays, 0L, retentionDayCap);
    s.darkTheme = asDark(s.darkTheme);
    return s;
}

const AppSettings& AppSettings::defaults() {
    // Initialized once, on the first call; later calls return the same object.
    static const AppSettings value = built(AppSettings{});
    return value;
}

std::string AppSettings::normalizedTweetTemplate(std::string_view text) {
    // Trimming only tests for blankness; a non-blank template keeps its surrounding whitespace.
    return text::trimmed(text).empty() ? std::string(liveTemplate) : std::string(text);
}

std::string AppSettings::normalizedHistoryTweetTemplate(std::string_view text) {
    return text::trimmed(text).empty() ? std::string(historyTemplate) : std::string(text);
}

std::string AppSettings::autoDismissLabel(long seconds) {
    switch (seconds) {
        case 0: return "Until I dismiss";
        case 15: return "15 seconds";
        case 30: return "30 seconds";
        case 60: return "1 minute";
        // Any other count is shown raw: 45 gives "45s".
        default: return std::to_string(seconds) + "s";
    }
}

AlertStyle AppSettings::alertStyle() const { return AlertStyles::fromSwitches(toastsEnabled, bannersEnabled); }

void AppSettings::setAlertStyle(AlertStyle style) {
    toastsEnabled = showsToasts(style);
    bannersEnabled = showsBanners(style);
}

// Only beforeStart mode yields a lead: 30 minutes gives 1800.0 seconds.
std::optional<double> AppSettings::upcomingReminderLeadSeconds() const {
    if (upcomingAlerts != UpcomingAlertMode::beforeStart) return std::nullopt;
    return static_cast<double>(upcomingReminderMinutes) * 60.0;
}

Decoded<AppSettings> AppSettings::fromJSON(const Json& j, DateForm) {
    // Only a non-object fails the whole decode; any object decodes key by key.
    if (!j.is_object()) return decodeFailure("expected an object");
    const AppSettings& d = defaults();
    AppSettings s;
    s.toastsEnabled = readOr(j, "toastsEnabled", true);
    s.bannersEnabled = readOr(j, "bannersEnabled", true);
    s.toastAutoDismissSeconds = readOr(j, "toastAutoDismissSeconds", 0L);
    s.toastCorner = readOr(j, "toastCorner", d.toastCorner);
    s.notificationScreen = readOr(j, "notificationScreen", d.notificationScreen);
    // Some fallbacks are literals rather than the defaults' fields, so a missing listHeight
    // becomes 420.0.
    s.listHeight = readOr(j, "listHeight", 420.0);
    s.tweetTemplate = readOr(j, "tweetTemplate", d.tweetTemplate);
    s.historyTweetTemplate = readOr(j, "historyTweetTemplate", d.historyTweetTemplate);
    s.upcomingAlerts = readOr(j, "upcomingAlerts", d.upcomingAlerts);
    s.upcomingReminderMinutes = readOr(j, "upcomingReminderMinutes", 30L);
    s.closesPipWhenStreamEnds = readOr(j, "closesPipWhenStreamEnds", false);
    s.showBufferingIndicator = readOr(j, "showBufferingIndicator", true);
    s.showPlaybackStats = readOr(j, "showPlaybackStats", false);
    // The older key stands in when the newer one is missing or not a truth value.
    s.hardwareDecodeOnly = readOptional<bool>(j, "hardwareDecodeOnly").value_or(readOr(j, "preferH264InPips", true));
    s.liveRejoin = readOr(j, "liveRejoin", d.liveRejoin);
    // These have no fallback: absent or undecodable, they stay none.
    s.apiKeyCheck = readOptional<APIKeyCheckMemo>(j, "apiKeyCheck");
    s.ytDlpPath = readOptional<std::string>(j, "ytDlpPath");
    s.downloadsPath = readOptional<std::string>(j, "downloadsPath");
    s.prefersDownloadedCopies = readOr(j, "prefersDownloadedCopies", true);
    s.ytDlpCookiesBrowser = readOptional<std::string>(j, "ytDlpCookiesBrowser");
    s.saveRetentionDays = readOr(j, "saveRetentionDays", 7L);
    s.trayLayout = readOr(j, "trayLayout", d.trayLayout);
    s.pipBar = readOr(j, "pipBar", d.pipBar);
    s.colorTheme = readOr(j, "colorTheme", d.colorTheme);
    s.darkTheme = readOr(j, "darkTheme", d.darkTheme);
    s.chatView = readOr(j, "chatView", d.chatView);
    s.plugins = readOr(j, "plugins", PluginSettings::defaultSettings());
    s.nameStyle = readOr(j, "nameStyle", d.nameStyle);
    s.showsPromoBanner = readOr(j, "showsPromoBanner", true);
    // Stored values are normalized on load too: a listHeight of 50 comes back as 200, and the next
    // toJSON writes the corrected value.
    return built(std::move(s));
}

Json AppSettings::toJSON(DateForm form) const {
    // preferH264InPips is written from hardwareDecodeOnly, so fromJSON's fallback to it reads the
    // same value.
    return JsonObjectWriter(form)
        .set("toastsEnabled", toastsEnabled)
        .set("bannersEnabled", bannersEnabled)
        .set("toastAutoDismissSeconds", toastAutoDismissSeconds)
        .set("toastCorner", toastCorner)
        .set("notificationScreen", notificationScreen)
        .set("listHeight", listHeight)
        .set("tweetTemplate", tweetTemplate)
        .set("historyTweetTemplate", historyTweetTemplate)
        .set("upcomingAlerts", upcomingAlerts)
        .set("upcomingReminderMinutes", upcomingReminderMinutes)
        .set("closesPipWhenStreamEnds", closesPipWhenStreamEnds)
        .set("showBufferingIndicator", showBufferingIndicator)
        .set("showPlaybackStats", showPlaybackStats)
        .set("hardwareDecodeOnly", hardwareDecodeOnly)
        .set("liveRejoin", liveRejoin)
        .set("preferH264InPips", hardwareDecodeOnly)
        .set("apiKeyCheck", apiKeyCheck)
        .set("ytDlpPath", ytDlpPath)
        .set("downloadsPath", downloadsPath)
        .set("prefersDownloadedCopies", prefersDownloadedCopies)
        .set("ytDlpCookiesBrowser", ytDlpCookiesBrowser)
        .set("saveRetentionDays", saveRetentionDays)
        .set("trayLayout", trayLayout)
        .set("pipBar", pipBar)
        .set("colorTheme", colorTheme)
        .set("darkTheme", darkTheme)
        .set("chatView", chatView)
        .set("plugins", plugins)
        .set("nameStyle", nameStyle)
        .set("showsPromoBanner", showsPromoBanner)
        .take();
}

}  // namespace telvane
