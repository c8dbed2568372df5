/*
 * Picks which thumbnails to preload after a tick, and decides when a failed one may be tried
 * again.
 */
#include "TelvaneCore/Tray/TrayThumbWarm.h"

#include <set>

#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane::TrayThumbWarm {

std::vector<Target> targets(const std::vector<ChannelStatus>& rows, bool online) {
    return targets(rows, online, [](const std::string&) { return true; });
}

std::vector<Target> targets(const std::vector<ChannelStatus>& rows, bool online,
                            const std::function<bool(const std::string& videoId)>& wanted) {
    std::vector<Target> out;
    if (!online) return out;
    std::set<std::string> seen;
    for (const auto& row : rows) {
        const auto& id = row.snapshot.videoId;
        // An id is skipped when it is missing, empty or already seen, or when it is unwanted. It
        // goes into seen before wanted is asked, so a repeated id is never asked about twice.
        if (!id || id->empty() || !seen.insert(*id).second || !wanted(*id)) continue;
        const auto& own = row.snapshot.thumbnailURL;
        // The row's own address is used if it parses. If not, one is built from the id. A target
        // is dropped if the resized address fails sanitizing.
        auto source = own && ParsedURL::parse(*own) ? std::optional<std::string>(*own) : YouTubeURL::thumbnailURL(*id);
        if (!source) continue;
        if (auto url = YouTubeURL::sanitizeMediaURL(YouTubeURL::resizedThumbnailURL(*source))) {
            out.push_back({*id, std::move(*url)});
        }
    }
    return out;
}

bool backedOff(const Failure& failure, Date now) {
    if (failure.attempts > 3) return true;
    // Zero or one attempt waits 60 s, two wait 300 s and three wait 1800 s. With two attempts
    // tried 200 s ago, 200 < 300, so it is still backed off.
    const double wait = failure.attempts <= 1 ? 60 : failure.attempts == 2 ? 300 : 1800;
    return now - failure.lastTried < wait;
}

}  // namespace telvane::TrayThumbWarm
