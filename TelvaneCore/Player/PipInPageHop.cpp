/*
 * Rules for moving to another video inside the loaded page instead of loading it from scratch,
 * plus parsers for the page's "spa:" answers. decide checks the reasons in a fixed order and
 * returns the first that applies. So a disabled hop reports disabled even when other reasons also
 * hold.
 */
#include "TelvaneCore/Player/PipInPageHop.h"

#include <algorithm>

#include "TelvaneCore/Player/PageMessageFields.h"
#include "TelvaneCore/Site/IdShape.h"

namespace telvane::PipInPageHop {

Decision decide(bool isEnabled, bool isLocal, bool documentIsWatchPage, bool pageReady, bool failureVisible,
                int hopsInDocument, std::optional<double> documentAge, bool bootScriptMatches, bool sameIdReload) {
    using R = FullLoadReason;
    if (!isEnabled) return R::disabled;
    if (sameIdReload) return R::sameIdReload;
    if (isLocal) return R::local;
    if (!documentIsWatchPage) return R::notWatchPage;
    if (!pageReady) return R::pageNotReady;
    if (failureVisible) return R::failureVisible;
    // The count is of hops already asked, so the ninth hop in one document is refused.
    if (hopsInDocument >= maxHopsPerDocument) return R::hopBudget;
    // An age that is not a number is as unknown as none.
    if (!documentAge || !(*documentAge < maxDocumentAgeSeconds)) return R::documentAge;
    if (!bootScriptMatches) return R::bootScriptChanged;
    return InPage{};
}

std::optional<Report> report(const Json& message) {
    const auto text = PageMessageFields::text(message);
    if (!text || !text->starts_with("spa:")) return std::nullopt;
    const auto fields = PageMessageFields::split(*text);
    if (fields.size() == 3 && fields[1] == "refused") {
        const auto reason = fields[2];
        // The reason must be 1 to 40 ASCII letters, digits or underscores; anything else drops the
        // whole report.
        const bool wordy = std::ranges::all_of(reason, [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
        if (reason.empty() || reason.size() > 40 || !wordy) return std::nullopt;
        return Refused{std::string(reason)};
    }
    if (fields.size() == 4 && fields[1] == "arrived") {
        if (!hasVideoIdShape(fields[2])) return std::nullopt;
        const auto ms = PageMessageFields::integer(fields[3]);
        // A duration that is negative or does not parse drops the report.
        if (!ms || *ms < 0) return std::nullopt;
        return Arrived{std::string(fields[2]), *ms};
    }
    return std::nullopt;
}

bool isDroppedWhilePending(const Json& message) {
    const auto text = PageMessageFields::text(message);
    if (!text) return false;
    // Media errors still pass while a hop is pending. All other playback messages, and like, live
    // and dropped-frame messages, are dropped.
    if (text->starts_with("like:") || text->starts_with("decode:dropped:") || text->starts_with("live:")) return true;
    return text->starts_with("playback:") && !text->starts_with("playback:mediaerror:");
}

}  // namespace telvane::PipInPageHop
