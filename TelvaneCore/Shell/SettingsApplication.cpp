/*
 * Decides when an edited settings record must be pushed into the running parts, and which screen
 * height the panel fits into.
 */
#include "TelvaneCore/Shell/SettingsApplication.h"

namespace telvane::SettingsApplication {

bool needsRuntimeApply(const std::optional<AppSettings>& last, const AppSettings& current) {
    // No earlier record, or an equal one, always applies.
    if (!last || *last == current) return true;
    // Copies the last record's three text fields into the current one. If only those fields
    // changed, the copy equals `last` and nothing is pushed. For example, a changed downloads
    // folder alone gives false.
    AppSettings textsAsBefore = current;
    textsAsBefore.tweetTemplate = last->tweetTemplate;
    textsAsBefore.historyTweetTemplate = last->historyTweetTemplate;
    textsAsBefore.downloadsPath = last->downloadsPath;
    return textsAsBefore != *last;
}

double trayScreenHeight(NotificationScreen preference, const std::vector<DisplayInfo>& displays, Point pointer,
                        const std::optional<Rect>& mainVisible) {
    const Rect preferred = DisplayPlacement::preferredVisibleFrame(preference, displays, pointer);
    // An all-zero frame means no preferred screen. The height then falls back to the main screen's
    // visible height, and then to fallbackScreenHeight.
    if (preferred != Rect{}) return preferred.height;
    return mainVisible ? mainVisible->height : fallbackScreenHeight;
}

}  // namespace telvane::SettingsApplication
