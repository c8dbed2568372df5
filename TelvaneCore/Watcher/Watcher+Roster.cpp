/*
 * Edits the followed-channel roster kept in the watcher's state: adding, removing, flag and weight
 * changes, regrouping, reordering, and replacing it with one read from outside. Entries are found
 * by the normalized handle key, so handles that differ only in ways ChannelKey::normalize removes
 * name the same entry. Each edit holds mutex_, copies the roster first and compares afterwards,
 * and calls noteRosterKnown only when something really changed. Order within a group lives in
 * sortIndex, which setOrder and moveChannel renumber from 1, while refileChannel does the moving
 * between groups. removeChannel and adoptExternalState end by calling pruneChannelState.
 */
#include <algorithm>
#include <limits>
#include <set>

#include "TelvaneCore/Roster/DefaultChannels.h"
#include "TelvaneCore/Roster/WatchList.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Support/LocalizedCompare.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

namespace {

using Roster = std::vector<FollowedChannel>;
// Sentinel for "no entry". It is the largest size_t, which no roster index can reach.
constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// The first roster entry whose handle has `key`; none for an empty key.
std::size_t entryOf(const Roster& roster, std::string_view key) {
    // An empty key is refused here. Otherwise it would match any entry whose handle normalizes to
    // nothing.
    if (key.empty()) return none;
    for (std::size_t i = 0; i < roster.size(); ++i) {
        // Each handle is normalized again on every call, so the lookup is linear in the roster
        // size. When two entries normalize alike, the first one wins.
        if (ChannelKey::normalize(roster[i].handle) == key) return i;
    }
    return none;
}

// Card order inside a group: sortIndex (as `rank` gives it), then the handle
// in the user's locale, then roster order.
template <class Rank>
void sortCards(const Roster& roster, std::vector<std::size_t>& members, Rank rank) {
    // stable_sort keeps roster order for pairs that tie on rank and compare equal in the locale,
    // which gives the third key named above.
    std::stable_sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
        const auto ra = rank(roster[a]);
        const auto rb = rank(roster[b]);
        if (ra != rb) return ra < rb;
        return text::localizedCaseInsensitiveCompare(roster[a].handle, roster[b].handle) < 0;
    });
}

// An edit that changed the roster makes it the user's, so pruning may go on
// even for a watcher built from an unreadable roster file.
void noteIfEdited(Watcher& watcher, const Roster& before) {
    // This compares whole rosters, so an edit that writes the value already there (for example
    // setHidden(h, true) on a hidden entry) does not mark the roster as known.
    if (watcher.state().channels != before) watcher.noteRosterKnown();
}

// Applies `change` to the index of the handle's entry, when there is one.
template <class Change>
void editEntry(Watcher& watcher, std::string_view handle, Change change) {
    // The copy must be taken before `change` runs so that noteIfEdited has something to compare
    // against.
    const Roster before = watcher.state().channels;
    // entryOf expects a key that is already normalized, so the raw handle is normalized here. An
    // unknown or empty handle makes the edit a silent no-op.
    const std::size_t i = entryOf(before, ChannelKey::normalize(handle));
    if (i == none) return;
    change(i);
    noteIfEdited(watcher, before);
}

// A channel is always-on by its handle key, or by a channelId equal to the ambient default's id. A
// channel without an id can only match by handle.
bool isAlwaysOn(const FollowedChannel& channel) {
    const auto& ambientId = DefaultChannels::ambientOne().channelId;
    return DefaultChannels::alwaysOnHandles().contains(ChannelKey::normalize(channel.handle)) ||
           (channel.channelId && channel.channelId == ambientId);
}

}  // namespace

std::optional<FollowedChannel> Watcher::addChannel(std::string_view text, const std::optional<std::string>& groupId,
                                                   std::optional<std::int64_t> weight) {
    // If the text does not parse, nothing is added and the roster is untouched.
    const auto parsed = WatchList::parseOne(text);
    if (!parsed) return std::nullopt;
    return addChannel(*parsed, groupId, weight);
}

std::optional<FollowedChannel> Watcher::addChannel(const FollowedChannel& channel,
                                                   const std::optional<std::string>& groupId,
                                                   std::optional<std::int64_t> weight) {
    const std::string key = ChannelKey::normalize(channel.handle);
    // Both an empty handle and one that normalizes to an empty key are rejected before any lock is
    // taken.
    if (channel.handle.empty() || key.empty()) return std::nullopt;

    std::string group;
    // An explicit group wins, except the idle group, which is mapped to the live group so that no
    // add lands in idle. When no group is given, always-on channels go to the ambient group and
    // others keep their own groupId.
    if (groupId && !groupId->empty()) {
        group = *groupId == ChannelGroup::idleId ? std::string(ChannelGroup::liveId) : *groupId;
    } else if (isAlwaysOn(channel)) {
        group = ChannelGroup::ambientId;
    } else {
        group = channel.groupId;
    }

    // The group is resolved before locking because it reads only the arguments and the
    // default-channel tables.
    std::lock_guard lock(mutex_);
    const Roster rosterBefore = state_.channels;
    Roster& roster = state_.channels;
    // A duplicate is found either by handle key or by channelId when both sides carry one. This
    // catches the same channel added under another handle.
    const auto follower = std::find_if(roster.begin(), roster.end(), [&](const FollowedChannel& c) {
        return ChannelKey::normalize(c.handle) == key ||
               (c.channelId && channel.channelId && *c.channelId == *channel.channelId);
    });
    // For a channel already followed, the call only fills a missing id or an empty title. Its
    // group, weight, flags and order stay as they were, and the existing entry is returned.
    if (follower != roster.end()) {
        if (!follower->channelId) follower->channelId = channel.channelId;
        if ((!follower->title || follower->title->empty()) && channel.title && !channel.title->empty()) {
            follower->title = channel.title;
        }
        noteIfEdited(*this, rosterBefore);
        return *follower;
    }

    // The new entry goes after the largest sortIndex in its target group. For example, members at
    // 1 and 4 give 5, and an empty group gives 1. At the int64 maximum the value is kept rather
    // than overflowing, so two entries can share it.
    std::optional<std::int64_t> largest;
    for (const auto& c : roster) {
        if (c.groupId == group) largest = std::max(largest.value_or(c.sortIndex), c.sortIndex);
    }
    std::int64_t sortIndex = 1;
    if (largest) sortIndex = *largest == std::numeric_limits<std::int64_t>::max() ? *largest : *largest + 1;
    // Built as a new record, so an episodes group equal to the chosen group goes.
    const FollowedChannel candidate(channel.handle, channel.channelId, channel.title,
                                    weight ? FollowedChannel::clampWeight(*weight) : channel.weight, group,
                                    channel.episodesGroupId, channel.hidden, channel.compact, sortIndex);
    // Completing a built-in channel may give it another handle than the one
    // asked for; the entry appended is what was added either way.
    roster.push_back(WatchList::mergingKnown({candidate}).front());
    // The roster is always longer here, so the roster is always marked as known.
    noteIfEdited(*this, rosterBefore);
    return roster.back();
}

void Watcher::removeChannel(std::string_view handle) {
    // An empty key returns before locking. Every entry with the key is erased, not only the first.
    const std::string key = ChannelKey::normalize(handle);
    if (key.empty()) return;
    std::lock_guard lock(mutex_);
    const Roster rosterBefore = state_.channels;
    std::erase_if(state_.channels, [&](const FollowedChannel& c) { return ChannelKey::normalize(c.handle) == key; });
    noteIfEdited(*this, rosterBefore);
    // This runs even when nothing was erased.
    pruneChannelState();
}

void Watcher::setHidden(std::string_view handle, bool hidden) {
    std::lock_guard lock(mutex_);
    // The lock is held across editEntry, which reads the roster through state(). Every setter
    // below follows the same pattern.
    editEntry(*this, handle, [&](std::size_t i) { state_.channels[i].hidden = hidden; });
}

void Watcher::setCompact(std::string_view handle, bool compact) {
    std::lock_guard lock(mutex_);
    editEntry(*this, handle, [&](std::size_t i) { state_.channels[i].compact = compact; });
}

void Watcher::setWeight(std::string_view handle, std::int64_t weight) {
    std::lock_guard lock(mutex_);
    // The weight is clamped the same way addChannel clamps an explicit weight.
    editEntry(*this, handle, [&](std::size_t i) { state_.channels[i].weight = FollowedChannel::clampWeight(weight); });
}

void Watcher::setGroup(std::string_view handle, std::string_view groupId) {
    std::lock_guard lock(mutex_);
    // The target is the id returned by ChannelGroup::homeId for groupId, and refileChannel
    // performs the move.
    editEntry(*this, handle, [&](std::size_t i) { refileChannel(i, ChannelGroup::homeId(groupId)); });
}

void Watcher::setEpisodesGroup(std::string_view handle, const std::optional<std::string>& groupId) {
    std::lock_guard lock(mutex_);
    editEntry(*this, handle, [&](std::size_t i) {
        FollowedChannel& entry = state_.channels[i];
        // The new value is trimmed first. An empty value, or one equal to the entry's own group,
        // clears the episodes group. For example, " live " on an entry in group "live" resets it.
        std::string trimmed = text::trimmed(groupId.value_or(""));
        if (trimmed.empty() || trimmed == entry.groupId) {
            entry.episodesGroupId.reset();
        } else {
            entry.episodesGroupId = std::move(trimmed);
        }
    });
}

void Watcher::setOrder(const std::vector<std::string>& handles, std::string_view groupId) {
    // The idle group cannot be ordered; this returns before taking the lock.
    if (groupId == ChannelGroup::idleId) return;
    const std::string target = ChannelGroup::homeId(groupId);
    std::lock_guard lock(mutex_);
    const Roster rosterBefore = state_.channels;
    Roster& roster = state_.channels;

    // The listed entries, in the order given, each moved into the group.
    std::set<std::string> met;
    std::vector<std::size_t> listed;
    for (const auto& handle : handles) {
        const std::string key = ChannelKey::normalize(handle);
        // A handle repeated in the list counts only at its first appearance. Unknown handles are
        // skipped.
        if (!met.insert(key).second) continue;
        const std::size_t i = entryOf(roster, key);
        if (i == none) continue;
        // Listed entries are refiled into the target before the members are gathered, so they are
        // counted among the group's members.
        refileChannel(i, target);
        listed.push_back(i);
    }
    const auto isListed = [&](std::size_t i) { return std::find(listed.begin(), listed.end(), i) != listed.end(); };

    // Unplaced members that were not listed keep their sortIndex and stay out.
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < roster.size(); ++i) {
        if (ChannelGroup::homeId(roster[i].groupId) != target) continue;
        // A sortIndex below 1 marks an entry without a place. Such entries join the renumbering
        // only when they are listed.
        if (roster[i].sortIndex >= 1 || isListed(i)) members.push_back(i);
    }
    sortCards(roster, members, [](const FollowedChannel& c) {
        // Unplaced listed entries rank after all placed ones, and then by handle.
        return c.sortIndex < 1 ? std::numeric_limits<std::int64_t>::max() : c.sortIndex;
    });

    // The listed channels take, in the given order, the places listed channels held.
    std::vector<std::size_t> order;
    auto next = listed.begin();
    // Slots held by listed members are filled with the listed channels in the given order, while
    // the other members stay where they were. For example, members A B C D with the list [D, B]
    // become A D C B.
    for (const std::size_t i : members) order.push_back(isListed(i) ? *next++ : i);
    std::int64_t sortIndex = 1;
    // The members are renumbered 1..n with no gaps. Unplaced entries that were not listed keep
    // their old sortIndex.
    for (const std::size_t i : order) roster[i].sortIndex = sortIndex++;
    noteIfEdited(*this, rosterBefore);
}

void Watcher::moveChannel(std::string_view handle, std::string_view toGroup, const std::optional<std::string>& before) {
    const std::string key = ChannelKey::normalize(handle);
    std::lock_guard lock(mutex_);
    const Roster rosterBefore = state_.channels;
    Roster& roster = state_.channels;
    // An unknown or empty handle changes nothing.
    if (entryOf(roster, key) == none) return;
    const std::string target = toGroup.empty() ? std::string(ChannelGroup::liveId) : std::string(toGroup);

    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < roster.size(); ++i) {
        // Members are matched on the raw groupId, unlike setOrder, which compares homeId values.
        if (roster[i].groupId == target) members.push_back(i);
    }
    sortCards(roster, members, [](const FollowedChannel& c) { return c.sortIndex; });

    std::vector<std::string> cards;
    for (const std::size_t i : members) {
        std::string memberKey = ChannelKey::normalize(roster[i].handle);
        if (memberKey != key) cards.push_back(std::move(memberKey));
    }
    const std::string beforeKey = before ? ChannelKey::normalize(*before) : std::string();
    // When `before` is absent, or is not in the group, the channel goes to the end. For example, A
    // B C with X placed before B gives A X B C, numbered 1 to 4.
    const auto place = before ? std::find(cards.begin(), cards.end(), beforeKey) : cards.end();
    cards.insert(place, key);

    for (std::size_t n = 0; n < cards.size(); ++n) {
        const std::size_t i = entryOf(roster, cards[n]);
        if (i == none) continue;
        // Every card is refiled and renumbered, so the moved entry joins the target group together
        // with its new index.
        refileChannel(i, target);
        roster[i].sortIndex = static_cast<std::int64_t>(n + 1);
    }
    noteIfEdited(*this, rosterBefore);
}

void Watcher::adoptExternalState(const std::optional<std::vector<FollowedChannel>>& channels,
                                 const std::optional<std::vector<ChannelGroup>>& groups) {
    std::lock_guard lock(mutex_);
    // Groups are replaced whenever they are given, even when no channels come with them.
    if (groups) state_.groups = ChannelGroup::normalized(*groups);
    // Without channels, the roster, its known flag and pruning are all left alone.
    if (!channels) return;
    state_.channels = WatchList::mergingKnown(*channels);
    noteRosterKnown();  // a roster that was read, even when it equals the stand-in
    pruneChannelState();
}

}  // namespace telvane
