#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Model/PipAspect.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

struct ChannelStatus;
struct FollowedChannel;

// One section of the panel. Channels name their home group (and an optional
// episodes group) by `id`.
struct ChannelGroup {
    static constexpr std::string_view liveId = "live";
    static constexpr std::string_view vibecodersId = "vibecoders";
    static constexpr std::string_view ambientId = "ambient";
    static constexpr std::string_view webcamId = "webcam";
    static constexpr std::string_view idleId = "idle";
    static constexpr std::string_view importedId = "imported";
    static constexpr std::string_view todayId = "_today";
    static constexpr std::string_view importedLabel = "Imported";

    std::string id;     // stored as given, never trimmed
    std::string label;  // always trimmed
    bool alertsEnabled = false;
    std::int64_t sortIndex = 0;
    GroupMode mode = GroupMode::liveStreams;

    ChannelGroup() = default;
    ChannelGroup(std::string id, std::string_view label, bool alertsEnabled, std::int64_t sortIndex, GroupMode mode);

    // Built-in groups, made once.
    static const ChannelGroup& live();
    static const ChannelGroup& ambient();
    static const ChannelGroup& webcam();
    static const ChannelGroup& idle();
    static const ChannelGroup& today();
    // live, ambient, webcam, idle: a fresh install's groups.
    static const std::vector<ChannelGroup>& defaults();

    bool isIdleBucket() const { return id == idleId; }
    bool isTodayBucket() const { return id == todayId; }

    // One group per id (the later wins), "idle" present and last, ordered by
    // sortIndex then id.
    static std::vector<ChannelGroup> normalized(const std::vector<ChannelGroup>& groups);

    static bool isMovableGroup(std::string_view id);
    static bool isDeletableGroup(std::string_view id);
    static bool isHistoryRow(const ChannelStatus& row);

    // Header drags. `hover` is a position among the movable headers (every id
    // but "idle" and "_today"); the drop index and the reorder both count in
    // that space, so the buckets never shift a drop.
    [[nodiscard]] static std::optional<int> groupDropIndex(std::string_view moving, int hover,
                                                           const std::vector<std::string>& ids);
    static std::vector<std::string> groupOrder(const std::vector<std::string>& ids, std::string_view moving, int hover);
    // The groups in the order of `ids` (unlisted ones after), renumbered 0, 1, …,
    // with "idle" last.
    static std::vector<ChannelGroup> renumbered(const std::vector<ChannelGroup>& groups,
                                                const std::vector<std::string>& ids);

    // A new id from a label: lower-cased, spaces to "-", only letters, marks,
    // numbers and "-" kept; "group" when nothing is left; "-2", "-3", … when taken.
    static std::string makeId(std::string_view label, const std::vector<ChannelGroup>& existing);

    // Lookups from a channel or row to its group, section and player mode.
    static std::string homeId(std::string_view channelGroupId);
    static std::string sectionId(std::string_view channelGroupId, const std::vector<ChannelGroup>& groups);
    static ChannelGroup group(std::string_view id, const std::vector<ChannelGroup>& groups);
    static GroupMode modeFor(std::string_view channelGroupId, const std::vector<ChannelGroup>& groups);
    [[nodiscard]] static std::optional<ChannelGroup> episodesGroup(const FollowedChannel& channel,
                                                                   const std::vector<ChannelGroup>& groups);
    static std::set<GroupMode> modes(const FollowedChannel& channel, const std::vector<ChannelGroup>& groups);
    static GroupMode rowMode(const ChannelStatus& row, const std::vector<ChannelGroup>& groups);
    static PipAspect pipAspect(const ChannelStatus& row, const std::vector<ChannelGroup>& groups);
    static GroupMode pipMode(const ChannelStatus& row, const std::vector<ChannelGroup>& groups);

    // An unknown or missing mode reads as liveStreams. Only the id is needed:
    // a label, alert switch or sort index that is missing or does not read
    // takes its default (the label the id) and a bad one is named in
    // `badKeys`. Id and label are capped at storedTextCap bytes.
    [[nodiscard]] static Decoded<ChannelGroup> fromJSON(const Json& j, DateForm form,
                                                        std::vector<std::string>* badKeys);
    [[nodiscard]] static Decoded<ChannelGroup> fromJSON(const Json& j, DateForm form) {
        return fromJSON(j, form, nullptr);
    }
    Json toJSON(DateForm form) const;

    bool operator==(const ChannelGroup&) const = default;
};

// Reads a group list entry by entry: only a value that is not an array
// fails. An entry that is not a group (no id) is left out, and a bad value
// takes its key's default; each with a log line.
[[nodiscard]] Decoded<std::vector<ChannelGroup>> decodeGroupList(const Json& array, DateForm form);

}  // namespace telvane
