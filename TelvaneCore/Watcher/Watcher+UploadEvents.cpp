/*
 * Decides whether one daily-upload row raises a newDailyUpload event. The stored announcement
 * record is refreshed first, then the group's alert switch, the members-only wait and the phase or
 * seen check filter the row. Both the per-run set and the stored record must accept the key before
 * the event is built. isRowSeen backs the seen check for an upload that has just left
 * members-only.
 */
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

std::vector<WatchEvent> Watcher::uploadEvent(const FollowedChannel& channel, const ChannelStatus& row,
                                             const std::optional<std::string>& groupId, Date now) {
    State& st = state_;
    const std::optional<std::string>& videoId = row.snapshot.videoId;
    const std::string key =
        videoId && !videoId->empty() ? AnnouncedStreams::key(ChannelKey::normalize(channel.handle), *videoId) : "";
    // An upload still shown stays remembered as long as it is.
    if (!key.empty()) st.announced.saw(key, now);
    // The sighting above is noted before this check, so a group with alerts off still keeps its
    // uploads remembered.
    if (!ChannelGroup::group(groupId ? *groupId : channel.groupId, st.groups).alertsEnabled) return {};
    if (key.empty()) return {};
    if (row.snapshot.membersOnly == true) {
        st.unlockPending.insert(key);
        return {};
    }
    // An upload that has just opened to everyone is news while unseen, however old.
    const bool wasPending = st.unlockPending.erase(key) > 0;
    if (wasPending) {
        // An upload that has just opened passes when it is upcoming, or when the viewer has not
        // yet seen it.
        if (row.phase != StreamPhase::upcoming && isRowSeen(channel, row, now)) return {};
    } else if (row.phase != StreamPhase::upcoming) {
        return {};
    }
    // A key already announced this run stops here; the stored record can still refuse a key that
    // is new to this run.
    if (!st.announcedUploads.insert(key).second) return {};
    if (!st.announced.note(WatchEvent::Kind::newDailyUpload, key, now)) return {};

    ChannelStatus status = row;
    // An opened upload past upcoming is reported as upcoming, with a watch URL built from its id
    // when the row has none.
    if (status.phase != StreamPhase::upcoming) {
        status.phase = StreamPhase::upcoming;
        if (!status.watchURL) status.watchURL = YouTubeURL::watchURL(*videoId);
    }
    return {WatchEvent::newDailyUpload(std::move(status))};
}

bool Watcher::isRowSeen(const FollowedChannel& channel, const ChannelStatus& row, Date now) const {
    if (!row.snapshot.videoId) return false;
    const auto record = state_.seen.find(ChannelKey::normalize(channel.handle));
    return record != state_.seen.end() && record->second.isSeen(row.snapshot, row.pageableStreams(now));
}

}  // namespace telvane
