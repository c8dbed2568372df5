/*
 * Derives what the Channels pane shows from the group list and the roster, without changing
 * either. listedGroups drops the history bucket. paneGroupId decides where each channel is shown.
 * channelsIn, deleteMessage and moveTargets all go through it, so a channel whose group is missing
 * or is the history bucket lands in the same place everywhere. The delete helpers choose where
 * channels go and which group to select next. The row helpers build the subtitle, tooltip and
 * menus from the same lists.
 */
#include "TelvaneCore/Settings/ChannelsPaneText.h"

#include <algorithm>
#include <ranges>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

// A linear search by id that returns a pointer into `groups`. The pointer stays valid only while
// that vector is unchanged. When ids repeat, the first match wins.
const ChannelGroup* channelsPaneGroup(const ChannelsPaneText::Groups& groups, std::string_view id) {
    const auto found = std::ranges::find(groups, id, &ChannelGroup::id);
    return found == groups.end() ? nullptr : &*found;
}

}  // namespace

// ---- Groups ----

ChannelsPaneText::Groups ChannelsPaneText::listedGroups(const Groups& groups) {
    Groups listed;
    std::ranges::copy_if(groups, std::back_inserter(listed), [](const ChannelGroup& g) { return !g.isTodayBucket(); });
    return listed;
}

std::optional<ChannelGroup> ChannelsPaneText::selectedGroup(const Groups& listed,
                                                            const std::optional<std::string>& id) {
    if (id) {
        if (const ChannelGroup* found = channelsPaneGroup(listed, *id)) return *found;
    }
    if (listed.empty()) return std::nullopt;
    return listed.front();
}

std::string ChannelsPaneText::paneGroupId(const FollowedChannel& channel, const Groups& groups) {
    const ChannelGroup* own = channelsPaneGroup(groups, channel.groupId);
    if (own != nullptr && !own->isTodayBucket()) return channel.groupId;
    // The panel section it falls into, which is never the history bucket.
    const std::string home = ChannelGroup::homeId(channel.groupId);
    const ChannelGroup* section = channelsPaneGroup(groups, home);
    // The home section is used only when it is listed and is neither Idle nor the history bucket.
    // Otherwise, including when no group has the home id, the channel shows under Idle.
    if (section != nullptr && !section->isIdleBucket() && !section->isTodayBucket()) return home;
    return std::string(ChannelGroup::idleId);
}

ChannelsPaneText::Channels ChannelsPaneText::channelsIn(std::string_view groupId, const Channels& roster,
                                                        const Groups& groups) {
    Channels shown;
    // Calls paneGroupId for each channel, so counts and lists agree with where the rows actually
    // appear.
    std::ranges::copy_if(roster, std::back_inserter(shown),
                         [&](const FollowedChannel& c) { return paneGroupId(c, groups) == groupId; });
    return shown;
}

std::string ChannelsPaneText::channelCount(std::size_t count) {
    return count == 1 ? std::string("1 channel") : fmt::format("{} channels", count);
}

std::string ChannelsPaneText::groupItemTitle(const ChannelGroup& group, std::size_t count) {
    return group.label + " \u2014 " + channelCount(count);
}

bool ChannelsPaneText::showsBell(const ChannelGroup& group) { return group.alertsEnabled && !group.isIdleBucket(); }

std::string ChannelsPaneText::emptyGroupText(bool rosterIsEmpty) {
    return rosterIsEmpty ? "No channels followed yet \u2014 add one from the tray."
                         : "No channels in this group; move one here from its \u22ef menu.";
}

std::optional<std::string> ChannelsPaneText::renameCandidate(const std::string& draft, const ChannelGroup& group) {
    const std::string trimmed = text::trimmed(draft);
    // The trimmed draft is compared with the label, so "Live " typed over Live counts as no
    // change. Any other draft is returned untrimmed.
    if (trimmed.empty() || trimmed == group.label) return std::nullopt;
    return draft;
}

std::optional<std::string> ChannelsPaneText::newGroupName(const std::string& typed) {
    std::string trimmed = text::trimmed(typed);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

std::optional<ChannelGroup> ChannelsPaneText::addedGroup(const Groups& listed, const std::string& label) {
    // Searches from the back, so when labels repeat, the one latest in list order is found.
    const auto found = std::ranges::find(listed | std::views::reverse, label, &ChannelGroup::label);
    if (found == (listed | std::views::reverse).end()) return std::nullopt;
    return *found;
}

// ---- Deleting a group ----

bool ChannelsPaneText::canDelete(const ChannelGroup& group) { return ChannelGroup::isDeletableGroup(group.id); }

std::string ChannelsPaneText::deleteHelp(const ChannelGroup& group) {
    if (canDelete(group)) return "Delete this group";
    // Live stays because a deleted group's channels go there.
    if (group.id == ChannelGroup::liveId)
        return group.label + " can\u2019t be deleted; other groups\u2019 channels move here";
    // Any other group that canDelete rejects gets the Idle text, whatever its id.
    return "Idle can\u2019t be deleted";
}

ChannelGroup ChannelsPaneText::deleteDestination(std::string_view deletedId, const Groups& groups) {
    // Deleting Live itself sends its channels to Idle, and a Live missing from `groups` also falls
    // through to Idle.
    if (deletedId != ChannelGroup::liveId) {
        if (const ChannelGroup* live = channelsPaneGroup(groups, ChannelGroup::liveId)) return *live;
    }
    if (const ChannelGroup* idle = channelsPaneGroup(groups, ChannelGroup::idleId)) return *idle;
    return ChannelGroup::idle();
}

std::string ChannelsPaneText::deleteMessage(const ChannelGroup& group, const Groups& groups, const Channels& roster) {
    // Counts channels as paneGroupId places them, so channels that merely fall into this section
    // are counted too.
    const std::size_t count = channelsIn(group.id, roster, groups).size();
    const std::string question = "Delete \u201c" + group.label + "\u201d? ";
    if (count == 0) return question + "It has no channels.";
    // The destination is looked up only when there is something to move.
    const std::string destination = deleteDestination(group.id, groups).label;
    if (count == 1) return question + "Its channel moves to " + destination + ".";
    return question + fmt::format("Its {} channels move to {}.", count, destination);
}

std::optional<ChannelGroup> ChannelsPaneText::nextAfterDelete(const Groups& listed, std::string_view deletedId) {
    if (listed.empty()) return std::nullopt;
    const auto found = std::ranges::find(listed, deletedId, &ChannelGroup::id);
    if (found == listed.end()) return listed.front();
    const auto position = static_cast<std::size_t>(found - listed.begin());
    Groups remaining;
    std::ranges::copy_if(listed, std::back_inserter(remaining),
                         [&](const ChannelGroup& g) { return g.id != deletedId; });
    if (remaining.empty()) return std::nullopt;
    // The index is clamped. Deleting B at index 1 of [A, B, C] leaves [A, C] and gives C. Deleting
    // C at index 2 gives min(2, 1) = 1, which is B.
    return remaining[std::min(position, remaining.size() - 1)];
}

// ---- A channel's row ----

ChannelsPaneText::Groups ChannelsPaneText::moveTargets(const FollowedChannel& channel, const Groups& groups) {
    // Idle is offered only to a channel already shown there, so no other channel can be moved into
    // Idle from this menu.
    const bool shownInIdle = paneGroupId(channel, groups) == ChannelGroup::idleId;
    Groups targets;
    std::ranges::copy_if(groups, std::back_inserter(targets), [&](const ChannelGroup& g) {
        return !g.isTodayBucket() && (shownInIdle || !g.isIdleBucket());
    });
    return targets;
}

ChannelsPaneText::Groups ChannelsPaneText::episodeTargets(const FollowedChannel& channel, const Groups& groups) {
    Groups targets;
    std::ranges::copy_if(groups, std::back_inserter(targets), [&](const ChannelGroup& g) {
        // Live-stream groups and the channel's stored group are left out. The stored group is
        // compared by raw groupId, not by paneGroupId.
        return g.mode != GroupMode::liveStreams && !g.isTodayBucket() && g.id != channel.groupId;
    });
    return targets;
}

std::string ChannelsPaneText::subtitle(const FollowedChannel& channel, const Groups& groups) {
    std::vector<std::string> parts;
    // The handle is left out when it equals the name, so it never shows twice.
    if (channel.displayHandle() != channel.displayName()) parts.push_back(channel.displayHandle());
    if (channel.episodesGroupId) {
        const Groups targets = episodeTargets(channel, groups);
        // The filing shows only while its group is still a valid target, so a live-stream or
        // vanished episodes group is left out.
        if (const ChannelGroup* filed = channelsPaneGroup(targets, *channel.episodesGroupId)) {
            parts.push_back("Episodes also in " + filed->label);
        }
    }
    if (channel.hidden) parts.emplace_back("Hidden from the tray");
    // With no parts this gives an empty string, and rowHelp then shows the name alone.
    return fmt::format("{}", fmt::join(parts, " \u00b7 "));
}

std::string ChannelsPaneText::rowHelp(const FollowedChannel& channel, const Groups& groups) {
    const std::string more = subtitle(channel, groups);
    return more.empty() ? channel.displayName() : channel.displayName() + " \u00b7 " + more;
}

std::string ChannelsPaneText::menuName(const FollowedChannel& channel) { return "More for " + channel.displayName(); }

std::string ChannelsPaneText::hiddenToggleTitle(bool hidden) {
    return hidden ? "Show in the Tray" : "Hide from the Tray";
}

}  // namespace telvane
