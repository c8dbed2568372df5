/*
 * Decides the phase, age badges and banner texts of upload rows, and which fetched upload a
 * channel keeps. Card and toast badges layer on each other: the snapshot overloads check the
 * members-only flag, then defer to the date overloads, which pick hour-based or day-based ages by
 * group mode. The only state involved is the caller's seen record and feed, passed to `phase`.
 */
#include "TelvaneCore/Model/DailyUpload.h"

#include <cmath>
#include <string>

namespace telvane::DailyUpload {

namespace {

// Whole units of an age, truncated toward zero; absurd stored dates are
// held to a range that converts safely.
long long whole(double seconds, double unit) {
    const double units = std::trunc(seconds / unit);
    // Example: an age of −1e20 s in day units is far below −1e15 and is pinned to −10^18.
    if (!(units > -1e15)) return -1'000'000'000'000'000LL;
    if (!(units < 1e15)) return 1'000'000'000'000'000LL;
    return static_cast<long long>(units);
}

}  // namespace

bool isUploadRow(const LiveSnapshot& snapshot) { return snapshot.publishedAt.has_value(); }

bool isFresh(std::optional<Date> publishedAt, GroupMode mode, Date now) {
    // Only daily-uploads groups have a freshness limit; an age of exactly freshWindow still counts
    // as fresh.
    if (mode != GroupMode::dailyUploads) return true;
    return publishedAt && now - *publishedAt <= freshWindow;
}

// Future dates have a negative age and fall under the first test, so they read "TODAY".
std::string showsBadge(Date publishedAt, Date now) {
    const double age = now - publishedAt;
    if (age < 86400) return "TODAY";
    const long long days = whole(age, 86400);
    if (days <= 13) return std::to_string(days) + "d AGO";
    // Example: 20 days gives "2w AGO"; 70 days gives "2mo AGO"; 13 days is the last "d AGO" value.
    if (days >= 63) return std::to_string(days / 30) + "mo AGO";
    return std::to_string(days / 7) + "w AGO";
}

std::optional<std::string> badge(std::optional<Date> publishedAt, GroupMode mode, Date now) {
    if (!publishedAt) return std::nullopt;
    if (mode != GroupMode::dailyUploads) return showsBadge(*publishedAt, now);
    const double age = now - *publishedAt;
    // Example: 5400 s is 1 whole hour, giving "1H AGO"; 30 hours gives "YESTERDAY"; 50 hours gives
    // "2D AGO".
    if (age < 3600) return "TODAY";
    const long long hours = whole(age, 3600);
    if (hours <= 23) return std::to_string(hours) + "H AGO";
    if (hours <= 47) return "YESTERDAY";
    return std::to_string(hours / 24) + "D AGO";
}

std::optional<std::string> badge(const LiveSnapshot& snapshot, GroupMode mode, Date now) {
    if (!snapshot.publishedAt) return std::nullopt;
    // Only an explicit true counts, and the publish-date check above runs first, so a members-only
    // snapshot without a date has no badge.
    if (snapshot.membersOnly == true) return std::string(membersBadge);
    return badge(snapshot.publishedAt, mode, now);
}

std::optional<std::string> toastBadge(std::optional<Date> publishedAt, GroupMode mode, Date now) {
    if (!publishedAt) return std::nullopt;
    // The one-hour "NEW" window applies in every mode, ahead of the age badge.
    if (now - *publishedAt < 3600) return "NEW";
    return badge(publishedAt, mode, now);
}

std::optional<std::string> toastBadge(const LiveSnapshot& snapshot, GroupMode mode, Date now) {
    // The publish date is required here too, matching the card badge.
    if (snapshot.membersOnly == true && snapshot.publishedAt) return std::string(membersBadge);
    return toastBadge(snapshot.publishedAt, mode, now);
}

std::string bannerTitle(GroupMode mode, std::string_view channelName) {
    switch (mode) {
        case GroupMode::shorts: return "New Short from " + std::string(channelName);
        case GroupMode::shows: return "New episode from " + std::string(channelName);
        case GroupMode::liveStreams:
        case GroupMode::dailyUploads: break;
    }
    // Live-stream and daily-upload groups share this wording.
    return std::string(channelName) + " posted today's video";
}

StreamPhase phase(std::optional<Date> publishedAt, const std::optional<std::string>& videoId,
                  const std::optional<SeenRecord>& seen, const std::vector<LiveSnapshot>& feed, GroupMode mode,
                  Date now) {
    if (!videoId || videoId->empty()) return StreamPhase::offline;
    if (mode == GroupMode::dailyUploads && (!publishedAt || now - *publishedAt > freshWindow)) {
        return StreamPhase::offline;
    }
    // Without a seen record every upload that got this far counts as news.
    if (!seen) return StreamPhase::upcoming;
    return seen->isSeen(videoId, publishedAt, feed) ? StreamPhase::offline : StreamPhase::upcoming;
}

std::optional<LiveSnapshot> keepNewer(const std::optional<LiveSnapshot>& held,
                                      const std::optional<LiveSnapshot>& fetched) {
    // A failed or empty fetch clears the held upload rather than keeping it.
    if (!fetched) return std::nullopt;
    if (!held) return fetched;
    // The same video is refreshed with the fetched copy whatever the dates say.
    if (held->videoId == fetched->videoId) return fetched;
    if (!held->publishedAt || !fetched->publishedAt) return fetched;
    // Only a strictly older fetch is refused; an equal date takes the fetched copy.
    if (*fetched->publishedAt < *held->publishedAt) return std::nullopt;
    return fetched;
}

}  // namespace telvane::DailyUpload
