#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Alerts/AlertTypes.h"
#include "TelvaneCore/Catalog/APIKeyCheckMemo.h"
#include "TelvaneCore/Chat/ChatView.h"
#include "TelvaneCore/Model/ScreenCorner.h"
#include "TelvaneCore/Player/LiveRejoinMode.h"
#include "TelvaneCore/Plugins/PluginSettings.h"
#include "TelvaneCore/Tray/Appearance.h"

namespace telvane {

// The user's settings. Every way of building one (`built`, decoding, the
// defaults) applies the same limits; plain assignment does not, so a value
// set out of range is normalised at the next build or load.
struct AppSettings {
    static constexpr std::string_view liveTemplate = "\U0001F534 {name} is live\n{title}\n{url}";
    static constexpr std::string_view historyTemplate = "Just watched {title}\nby {name}\n{url}";
    static constexpr int reminderMinuteChoices[] = {5, 15, 30, 60, 120};
    static constexpr int autoDismissChoices[] = {0, 15, 30, 60};
    static constexpr long retentionDayCap = 365;

    UpcomingAlertMode upcomingAlerts = UpcomingAlertMode::beforeStart;
    long upcomingReminderMinutes = 30;
    bool toastsEnabled = true;
    bool bannersEnabled = true;
    long toastAutoDismissSeconds = 0;
    ScreenCorner toastCorner = ScreenCorner::topRight;
    NotificationScreen notificationScreen = NotificationScreen::followPointer;
    double listHeight = 420;
    std::string tweetTemplate{liveTemplate};
    std::string historyTweetTemplate{historyTemplate};
    bool closesPipWhenStreamEnds = false;
    bool showBufferingIndicator = true;
    bool showPlaybackStats = false;
    bool hardwareDecodeOnly = true;
    LiveRejoinMode liveRejoin = LiveRejoinMode::after10s;
    std::optional<APIKeyCheckMemo> apiKeyCheck;
    std::optional<std::string> ytDlpPath;
    std::optional<std::string> downloadsPath;
    bool prefersDownloadedCopies = true;
    std::optional<std::string> ytDlpCookiesBrowser;
    long saveRetentionDays = 7;
    TrayLayout trayLayout = TrayLayout::classic;
    PipBarStyle pipBar = PipBarStyle::classic;
    ColorTheme colorTheme = ColorTheme::ember;
    ColorTheme darkTheme = ColorTheme::ember;
    ChatView chatView = ChatView::live;
    PluginSettings plugins;
    NameStyle nameStyle = NameStyle::asWritten;
    bool showsPromoBanner = true;

    // The record with every limit applied.
    static AppSettings built(AppSettings raw);
    static const AppSettings& defaults();

    static std::string normalizedTweetTemplate(std::string_view text);
    static std::string normalizedHistoryTweetTemplate(std::string_view text);
    static std::string autoDismissLabel(long seconds);
    std::string autoDismissLabel() const { return autoDismissLabel(toastAutoDismissSeconds); }

    AlertStyle alertStyle() const;
    void setAlertStyle(AlertStyle style);

    // The reminder lead handed to the watcher: minutes × 60 while reminders come before the start.
    [[nodiscard]] std::optional<double> upcomingReminderLeadSeconds() const;

    // Tolerant per key: only a value that is not an object fails.
    [[nodiscard]] static Decoded<AppSettings> fromJSON(const Json& j, DateForm form);
    Json toJSON(DateForm form) const;

    bool operator==(const AppSettings&) const = default;
};

}  // namespace telvane
