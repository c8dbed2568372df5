#include <algorithm>
#include <limits>

#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

namespace {

using Groups = std::vector<ChannelGroup>;

Groups::iterator findGroup(Groups& groups, std::string_view id) {
    return std::find_if(groups.begin(), groups.end(), [&](const ChannelGroup& g) { return g.id == id; });
}

// Ids a new group never gets, whether or not such a group is present.
bool isReservedId(std::string_view id) {
    return text::trimmed(id).empty() || id == ChannelGroup::idleId || id == ChannelGroup::liveId ||
           id == ChannelGroup::todayId;
}

// Appends a group with alerts on, below every group but "idle", then
// normalises the list; returns the group as appended.
ChannelGroup appendGroup(Groups& groups, std::string id, std::string_view label) {
    std::int64_t sortIndex = 0;
    bool any = false;
    for (const auto& g : groups) {
        if (g.id == ChannelGroup::idleId) continue;
        // A stored index at the very top of the range is shared, not overflowed.
        const std::int64_t next =
            g.sortIndex == std::numeric_limits<std::int64_t>::max() ? g.sortIndex : g.sortIndex + 1;
        sortIndex = any ? std::max(sortIndex, next) : next;
        any = true;
    }
    ChannelGroup added(std::move(id), label, true, sortIndex, GroupMode::liveStreams);
    groups.push_back(added);
    groups = ChannelGroup::normalized(groups);
    return added;
}

// The label's slug, never a reserved id nor one in use.
std::string slugId(const Groups& groups, std::string_view label) {
    Groups taken = groups;
    for (const std::string_view reserved : {ChannelGroup::idleId, ChannelGroup::liveId, ChannelGroup::todayId}) {
        taken.emplace_back(std::string(reserved), "", false, 0, GroupMode::liveStreams);
    }
    return ChannelGroup::makeId(label, taken);
}

bool setMode(Groups& groups, std::string_view id, GroupMode mode) {
    if (id == ChannelGroup::idleId) return false;
    const auto group = findGroup(groups, id);
    if (group == groups.end() || group->mode == mode) return false;
    group->mode = mode;
    return true;
}

}  // namespace

void Watcher::renameGroup(std::string_view id, std::string_view label) {
    const std::string trimmed = text::trimmed(label);
    if (trimmed.empty()) return;
    std::lock_guard lock(mutex_);
    if (const auto group = findGroup(state_.groups, id); group != state_.groups.end()) group->label = trimmed;
}

bool Watcher::setGroupMode(std::string_view id, GroupMode mode) {
    std::lock_guard lock(mutex_);
    return setMode(state_.groups, id, mode);
}

bool Watcher::setGroupAlerts(std::string_view id, bool enabled) {
    std::lock_guard lock(mutex_);
    if (id == ChannelGroup::idleId) return false;
    const auto group = findGroup(state_.groups, id);
    if (group == state_.groups.end() || group->alertsEnabled == enabled) return false;
    group->alertsEnabled = enabled;
    if (!enabled) return true;
    // Every channel of a group whose alerts just came on is due at the next tick.
    for (const auto& channel : state_.channels) {
        if (ChannelGroup::group(channel.groupId, state_.groups).id == id) {
            state_.nextDue.erase(ChannelKey::normalize(channel.handle));
        }
    }
    return true;
}

std::optional<ChannelGroup> Watcher::addGroup(std::string_view label) {
    const std::string trimmed = text::trimmed(label);
    if (trimmed.empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    return appendGroup(state_.groups, slugId(state_.groups, trimmed), trimmed);
}

std::optional<Watcher::EnsuredGroup> Watcher::ensureGroup(std::string_view id, std::string_view label, GroupMode mode,
                                                          bool alertsEnabled) {
    std::lock_guard lock(mutex_);
    Groups& groups = state_.groups;
    if (findGroup(groups, id) != groups.end()) return EnsuredGroup{std::string(id), false};

    const std::string trimmed = text::trimmed(label);
    if (trimmed.empty()) return std::nullopt;
    // The asked-for id when it is free, so callers that file channels under
    // it find them there; the label's slug only for a reserved id.
    const std::string newId = isReservedId(id) ? slugId(groups, trimmed) : std::string(id);
    appendGroup(groups, newId, trimmed);
    setMode(groups, newId, mode);
    if (!alertsEnabled) findGroup(groups, newId)->alertsEnabled = false;
    return EnsuredGroup{newId, true};
}

bool Watcher::deleteGroup(std::string_view id) {
    // "live" is where a deleted group's channels go: deleting it would leave
    // them filed under a group that is gone.
    if (!ChannelGroup::isDeletableGroup(id)) return false;
    std::lock_guard lock(mutex_);
    const auto group = findGroup(state_.groups, id);
    if (group == state_.groups.end()) return false;
    const auto position = group - state_.groups.begin();

    for (std::size_t i = 0; i < state_.channels.size(); ++i) {
        if (state_.channels[i].episodesGroupId == id) state_.channels[i].episodesGroupId.reset();
        if (state_.channels[i].groupId == id) refileChannel(i, ChannelGroup::liveId);
    }
    state_.groups.erase(state_.groups.begin() + position);
    return true;
}

bool Watcher::setGroupOrder(const std::vector<std::string>& ids) {
    std::lock_guard lock(mutex_);
    Groups ordered = ChannelGroup::renumbered(state_.groups, ids);
    if (ordered == state_.groups) return false;
    state_.groups = ChannelGroup::normalized(ordered);
    return true;
}

void Watcher::refileChannel(std::size_t index, std::string_view groupId) {
    if (index >= state_.channels.size()) return;
    const FollowedChannel& c = state_.channels[index];
    if (c.groupId == groupId) return;
    state_.channels[index] = FollowedChannel(c.handle, c.channelId, c.title, c.weight, std::string(groupId),
                                             c.episodesGroupId, c.hidden, c.compact, c.sortIndex);
}

}  // namespace telvane
