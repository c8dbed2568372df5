#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/FollowedChannel.h"

namespace telvane {

// What the Channels pane works out from the published groups and roster:
// which groups it lists and in which one a channel shows, the texts of its
// menus and messages, which group it shows after a delete or an add, and
// what a channel row offers. The widgets only lay these out.
namespace ChannelsPaneText {

using Groups = std::vector<ChannelGroup>;
using Channels = std::vector<FollowedChannel>;

// ---- Groups ----

// Every group but the "Last 24h" history bucket, in the model's order.
[[nodiscard]] Groups listedGroups(const Groups& groups);
// The listed group with `id`, else the first listed one; none when none is listed.
[[nodiscard]] std::optional<ChannelGroup> selectedGroup(const Groups& listed, const std::optional<std::string>& id);
// The group a channel is shown under: its own when that exists (and is not
// the history bucket), else the panel section it falls into (Idle for a group
// that is gone).
[[nodiscard]] std::string paneGroupId(const FollowedChannel& channel, const Groups& groups);
// The roster's channels shown under a group, in roster order.
[[nodiscard]] Channels channelsIn(std::string_view groupId, const Channels& roster, const Groups& groups);

// "1 channel", "3 channels", "0 channels".
[[nodiscard]] std::string channelCount(std::size_t count);
// A "Group" menu item: "Webcams — 3 channels".
[[nodiscard]] std::string groupItemTitle(const ChannelGroup& group, std::size_t count);
// The bell before a group's menu item: alerts on, never for Idle.
[[nodiscard]] bool showsBell(const ChannelGroup& group);
// In place of the channel rows of a group that has none.
[[nodiscard]] std::string emptyGroupText(bool rosterIsEmpty);

// The name to save from the Name field: none when it is blank or, trimmed,
// the group's label; otherwise the text as typed (the controller trims).
[[nodiscard]] std::optional<std::string> renameCandidate(const std::string& draft, const ChannelGroup& group);
// A new group's name, trimmed; none when nothing is left.
[[nodiscard]] std::optional<std::string> newGroupName(const std::string& typed);
// The group just added, once listed: the last listed group with that label.
[[nodiscard]] std::optional<ChannelGroup> addedGroup(const Groups& listed, const std::string& label);

// ---- Deleting a group ----

[[nodiscard]] bool canDelete(const ChannelGroup& group);
// The minus button's help: why a group that cannot go stays.
[[nodiscard]] std::string deleteHelp(const ChannelGroup& group);
// Where a deleted group's channels are shown afterwards: Live unless that is
// the group going, else the idle bucket (the built-in one when none is listed).
[[nodiscard]] ChannelGroup deleteDestination(std::string_view deletedId, const Groups& groups);
// "Delete “Webcams”? Its 3 channels move to Live."
[[nodiscard]] std::string deleteMessage(const ChannelGroup& group, const Groups& groups, const Channels& roster);
// The group shown once `deletedId` is gone: its neighbour in `listed` as it
// was before, the one after it, or the one before when it was last.
[[nodiscard]] std::optional<ChannelGroup> nextAfterDelete(const Groups& listed, std::string_view deletedId);

// ---- A channel's row ----

// "Move To": every group but the history bucket, Idle only for a channel shown there.
[[nodiscard]] Groups moveTargets(const FollowedChannel& channel, const Groups& groups);
// "Also File Episodes In": groups that watch uploads, but the channel's own.
[[nodiscard]] Groups episodeTargets(const FollowedChannel& channel, const Groups& groups);
// The quieter text after the name: handle, episodes filing, hidden; " · " between.
[[nodiscard]] std::string subtitle(const FollowedChannel& channel, const Groups& groups);
// The row's tooltip: the name and the subtitle.
[[nodiscard]] std::string rowHelp(const FollowedChannel& channel, const Groups& groups);
// The "⋯" menu's accessible name.
[[nodiscard]] std::string menuName(const FollowedChannel& channel);
[[nodiscard]] std::string hiddenToggleTitle(bool hidden);

}  // namespace ChannelsPaneText

}  // namespace telvane
