/*
 * Tracks open player windows keyed by video id. sessions_ maps each video to its session Id,
 * handles_ maps it to a channel handle, and closeStrikes keeps auto-close state per video. add,
 * closed, changedVideo and takeAllAtQuit change these together. openRecord and
 * openVideoIdsByChannel build their results only from sessions whose handle is non-empty.
 * autoClose only reports which sessions should close and erases nothing itself.
 */
#include "TelvaneCore/Player/PlayerSessions.h"

#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

std::optional<PlayerSessions::Id> PlayerSessions::find(const std::string& videoId) const {
    const auto it = sessions_.find(videoId);
    if (it == sessions_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> PlayerSessions::handle(const std::string& videoId) const {
    const auto it = handles_.find(videoId);
    if (it == handles_.end()) return std::nullopt;
    return it->second;
}

void PlayerSessions::add(Id session, const std::string& videoId, std::string handle) {
    // Adding a video id that is already present replaces both its session and its handle.
    sessions_.insert_or_assign(videoId, session);
    handles_.insert_or_assign(videoId, std::move(handle));
}

void PlayerSessions::closed(const std::string& videoId) {
    sessions_.erase(videoId);
    handles_.erase(videoId);
    closeStrikes.clear(videoId);
}

PlayerSessions::Switch PlayerSessions::changedVideo(const std::string& from, const std::string& to,
                                                    const std::optional<std::string>& statusHandle) {
    const auto it = sessions_.find(from);
    // If `from` is unknown, a default Switch comes back and nothing changes.
    if (it == sessions_.end()) return {};
    const Id switching = it->second;
    sessions_.erase(it);
    // When `to` already maps to this same session, the switch goes ahead as a normal rekey.
    if (const auto other = sessions_.find(to); other != sessions_.end() && other->second != switching) {
        // Its close reports the old id, which clears the rest.
        return {Switch::Kind::alreadyOpen, other->second};
    }
    sessions_.insert_or_assign(to, switching);
    // A status handle wins over the old video's handle. Example: `from` has "@x" and there is no
    // status handle, so `to` gets "@x". With neither, any old handle on `to` is erased.
    std::optional<std::string> kept = statusHandle;
    if (!kept) kept = handle(from);
    if (kept) {
        handles_.insert_or_assign(to, *kept);
    } else {
        handles_.erase(to);
    }
    handles_.erase(from);
    // The strikes of both ids are dropped, so the new video starts its auto-close count from zero.
    closeStrikes.clear(from);
    closeStrikes.clear(to);
    return {Switch::Kind::rekeyed, std::nullopt};
}

std::vector<PlayerSessions::Id> PlayerSessions::takeAllAtQuit() {
    std::vector<Id> all;
    all.reserve(sessions_.size());
    // The ids come out in the map's iteration order.
    for (const auto& [videoId, session] : sessions_) all.push_back(session);
    sessions_.clear();
    handles_.clear();
    closeStrikes.clearAll();
    return all;
}

std::optional<OpenPipSnapshot> PlayerSessions::openRecord(Date now) const {
    OpenPipSnapshot snapshot{now, {}};
    for (const auto& [videoId, session] : sessions_) {
        const auto h = handle(videoId);
        if (h && !h->empty()) snapshot.pips.push_back({*h, videoId});
    }
    // When no session has a handle, there is no snapshot.
    if (snapshot.pips.empty()) return std::nullopt;
    return snapshot;
}

std::map<std::string, std::string> PlayerSessions::openVideoIdsByChannel() const {
    std::map<std::string, std::string> out;
    for (const auto& [videoId, session] : sessions_) {
        const auto h = handle(videoId);
        // If two videos share a normalized channel, the one visited last wins.
        if (h && !h->empty()) out.insert_or_assign(ChannelKey::normalize(*h), videoId);
    }
    return out;
}

std::vector<PlayerSessions::Closing> PlayerSessions::autoClose(const std::map<std::string, Viewing>& windows,
                                                               const std::vector<ChannelStatus>& rows, Date now) {
    if (!closesWhenStreamEnds) {
        // With the setting off, all strikes are dropped, so turning it on again starts fresh.
        closeStrikes.clearAll();
        return {};
    }
    std::vector<Closing> closing;
    const auto pass = sessions_;  // closes during the pass do not disturb it
    for (const auto& [videoId, session] : pass) {
        const auto found = windows.find(videoId);
        // A session with no entry in `windows` is judged with a default Viewing.
        const Viewing none;
        const Viewing& viewing = found == windows.end() ? none : found->second;
        const ChannelStatus* row = viewing.row ? &*viewing.row : nullptr;
        const bool broadcast = PipAutoClose::isBroadcast(row, viewing.isLocal);
        const auto verdict = PipAutoClose::verdict(videoId, handle(videoId), rows, broadcast, viewing.viewer,
                                                   closeStrikes.since(videoId), now);
        // apply records the verdict against this video's strikes and says whether to log and
        // whether to close.
        const auto applied = closeStrikes.apply(verdict, videoId, now);
        if (applied.log) TelLog::player().notice("{}", *applied.log);
        if (applied.close) closing.push_back({session, videoId, *applied.close});
    }
    return closing;
}

std::vector<ShowsQueue::Entry> PlayerSessions::queueFor(GroupMode mode, const std::optional<ChannelStatus>& row,
                                                        const std::optional<std::string>& openedGroupId,
                                                        const std::vector<ShowsQueue::Entry>& queue) {
    if (mode != GroupMode::shows) return {};
    // A row's channel group is preferred; without a row, the group the window was opened with is
    // used.
    const std::optional<std::string> group = row ? std::optional(row->channel.groupId) : openedGroupId;
    return ShowsQueue::scoped(queue, group);
}

}  // namespace telvane
