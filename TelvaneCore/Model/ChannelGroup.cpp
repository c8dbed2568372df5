/*
 * Defines the built-in groups and the rules that keep a group list in order. normalized removes
 * duplicate ids and forces "idle" to the end with the highest sort index. renumbered builds on it
 * to give the dense indexes a header drag produces. groupDropIndex and groupOrder move a header
 * only among the movable ids, leaving "idle" and "_today" in their slots. The lookups route a
 * channel or row to its section, group and player mode, falling back to live or liveStreams for an
 * unknown id, and decodeGroupList skips entries that lack an id.
 */
#include "TelvaneCore/Model/ChannelGroup.h"

#include <algorithm>
#include <limits>
#include <map>

#include <fmt/ranges.h>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

ChannelGroup::ChannelGroup(std::string id, std::string_view label, bool alertsEnabled, std::int64_t sortIndex,
                           GroupMode mode)
    : id(std::move(id)), label(text::trimmed(label)), alertsEnabled(alertsEnabled), sortIndex(sortIndex), mode(mode) {}

const ChannelGroup& ChannelGroup::live() {
    // Each built-in group is a function-local static, made on first use and returned by reference.
    static const ChannelGroup g(std::string(liveId), "Live", true, 0, GroupMode::liveStreams);
    return g;
}

const ChannelGroup& ChannelGroup::ambient() {
    static const ChannelGroup g(std::string(ambientId), "Ambient streams", false, 1, GroupMode::liveStreams);
    return g;
}

const ChannelGroup& ChannelGroup::webcam() {
    static const ChannelGroup g(std::string(webcamId), "Webcams", false, 2, GroupMode::liveStreams);
    return g;
}

const ChannelGroup& ChannelGroup::idle() {
    static const ChannelGroup g(std::string(idleId), "Idle", false, 1000, GroupMode::liveStreams);
    return g;
}

const ChannelGroup& ChannelGroup::today() {
    // A sort index of -1 puts "Last 24h" ahead of live, which is at 0.
    static const ChannelGroup g(std::string(todayId), "Last 24h", true, -1, GroupMode::shows);
    return g;
}

const std::vector<ChannelGroup>& ChannelGroup::defaults() {
    // These are copies of the built-ins, and "today" is not among them.
    static const std::vector<ChannelGroup> list{live(), ambient(), webcam(), idle()};
    return list;
}

std::vector<ChannelGroup> ChannelGroup::normalized(const std::vector<ChannelGroup>& groups) {
    std::map<std::string, ChannelGroup, std::less<>> byId;
    // insert_or_assign lets a later duplicate id replace an earlier one. The map also iterates in
    // id order, which the stable sort below keeps for equal indexes.
    for (const auto& g : groups) byId.insert_or_assign(g.id, g);

    ChannelGroup idleGroup = idle();
    // "idle" is taken out so it can be appended last whatever its stored index. A list without it
    // gets the built-in one.
    if (auto it = byId.find(idleId); it != byId.end()) {
        idleGroup = it->second;
        byId.erase(it);
    }
    // Only a live group whose label is exactly "Live streamers" is relabelled.
    if (auto it = byId.find(liveId); it != byId.end() && it->second.label == "Live streamers") {
        it->second.label = "Vibe coders";
    }

    std::vector<ChannelGroup> out;
    out.reserve(byId.size() + 1);
    for (auto& [id, g] : byId) out.push_back(std::move(g));
    std::stable_sort(out.begin(), out.end(), [](const ChannelGroup& a, const ChannelGroup& b) {
        // For example, {live 0, x 2, ambient 2} orders as live, ambient, x.
        if (a.sortIndex != b.sortIndex) return a.sortIndex < b.sortIndex;
        return a.id < b.id;
    });

    // One above every other group; at the very top of the range it shares the
    // largest value but still goes last.
    if (out.empty()) {
        idleGroup.sortIndex = 1;
    } else {
        const std::int64_t largest = out.back().sortIndex;
        // For example, a largest index of 7 gives "idle" 8, and an empty list gives it 1.
        idleGroup.sortIndex = largest == std::numeric_limits<std::int64_t>::max() ? largest : largest + 1;
    }
    out.push_back(std::move(idleGroup));
    return out;
}

// "idle" and "_today" are fixed buckets. Every other id, including an unknown one, can be dragged.
bool ChannelGroup::isMovableGroup(std::string_view id) { return id != idleId && id != todayId; }

// "live" is where channels go home to: deleting it would orphan them.
bool ChannelGroup::isDeletableGroup(std::string_view id) { return id != idleId && id != todayId && id != liveId; }

// A history row is one whose channel is assigned to the "_today" group.
bool ChannelGroup::isHistoryRow(const ChannelStatus& row) { return row.channel.groupId == todayId; }

std::optional<int> ChannelGroup::groupDropIndex(std::string_view moving, int hover,
                                                const std::vector<std::string>& ids) {
    if (!isMovableGroup(moving)) return std::nullopt;
    // Only movable ids are counted, so the buckets never widen the drop range.
    const auto movable =
        std::count_if(ids.begin(), ids.end(), [](const std::string& id) { return isMovableGroup(id); });
    if (movable == 0) return 0;
    // With 3 movable ids, a hover of 9 gives 2 and a hover of -1 gives 0.
    return static_cast<int>(std::clamp<std::ptrdiff_t>(hover, 0, movable - 1));
}

std::vector<std::string> ChannelGroup::groupOrder(const std::vector<std::string>& ids, std::string_view moving,
                                                  int hover) {
    const auto drop = groupDropIndex(moving, hover, ids);
    // An unmovable `moving` leaves the order unchanged.
    if (!drop) return ids;

    // Reorder the movable ids among themselves; "_today" and "idle" keep
    // their places in the full list.
    std::vector<std::size_t> slots;
    std::vector<std::string> movable;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // `slots` records where each movable id sits in the full list, so the reordered ids can go
        // back into those same positions.
        if (isMovableGroup(ids[i])) {
            slots.push_back(i);
            movable.push_back(ids[i]);
        }
    }
    const auto found = std::find(movable.begin(), movable.end(), moving);
    // If the moving id is not in the list, the order stays as it is.
    if (found == movable.end()) return ids;
    const auto from = static_cast<std::size_t>(found - movable.begin());
    const auto to = static_cast<std::size_t>(*drop);
    if (from == to) return ids;
    movable.erase(found);
    // After the erase, `to` counts in the shortened list, and the min keeps it in range. For
    // example, movable a, b, c with a dropped at 2 gives b, c, a.
    movable.insert(movable.begin() + static_cast<std::ptrdiff_t>(std::min(to, movable.size())), std::string(moving));

    std::vector<std::string> out = ids;
    // For example, [_today, a, b, idle] with b moved to 0 gives [_today, b, a, idle].
    for (std::size_t k = 0; k < slots.size(); ++k) out[slots[k]] = std::move(movable[k]);
    return out;
}

std::vector<ChannelGroup> ChannelGroup::renumbered(const std::vector<ChannelGroup>& groups,
                                                   const std::vector<std::string>& ids) {
    std::vector<ChannelGroup> normal = normalized(groups);
    // normalized always appends "idle", so the list is never empty here.
    ChannelGroup idleGroup = normal.back();  // normalised lists end with "idle"
    normal.pop_back();

    std::map<std::string, std::size_t, std::less<>> position;
    // try_emplace keeps the first position of an id that is listed twice.
    for (std::size_t i = 0; i < ids.size(); ++i) position.try_emplace(ids[i], i);

    std::vector<std::pair<std::size_t, ChannelGroup>> ranked;
    ranked.reserve(normal.size());
    for (std::size_t i = 0; i < normal.size(); ++i) {
        auto it = position.find(normal[i].id);
        // A group missing from `ids` ranks after all listed ones, at ids.size() + i, so the
        // unlisted groups keep their normalized order.
        ranked.emplace_back(it != position.end() ? it->second : ids.size() + i, std::move(normal[i]));
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<ChannelGroup> out;
    out.reserve(ranked.size() + 1);
    for (auto& [rank, g] : ranked) {
        // Indexes become 0, 1, 2, … in the new order, and "idle" takes the next one.
        g.sortIndex = static_cast<std::int64_t>(out.size());
        out.push_back(std::move(g));
    }
    idleGroup.sortIndex = static_cast<std::int64_t>(out.size());
    out.push_back(std::move(idleGroup));
    return out;
}

std::string ChannelGroup::makeId(std::string_view label, const std::vector<ChannelGroup>& existing) {
    // For example, "My Group!" becomes "my-group", or "my-group-2" when that id is taken.
    const std::string lower = text::lowercased(label);
    std::string base;
    std::size_t pos = 0;
    while (pos < lower.size()) {
        const char32_t c = text::nextCodePoint(lower, pos);
        // Each space or hyphen becomes its own '-', and runs are not merged, so "a  b" gives
        // "a--b".
        if (c == U' ' || c == U'-') {
            base.push_back('-');
        } else if ((text::isLetter(c) || text::isMark(c) || text::isNumber(c))) {
            text::appendUTF8(base, c);
        }
    }
    // A label with no letters, marks or numbers, such as "!!!", gets "group".
    if (base.empty()) base = "group";

    auto taken = [&](const std::string& id) {
        return std::any_of(existing.begin(), existing.end(), [&](const ChannelGroup& g) { return g.id == id; });
    };
    if (!taken(base)) return base;
    // Suffixes are tried from 2 upward until one gives a free id.
    for (long long n = 2;; ++n) {
        std::string candidate = base + "-" + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
}

std::string ChannelGroup::homeId(std::string_view channelGroupId) {
    // An empty id, or "idle", sends a channel home to live.
    if (channelGroupId.empty() || channelGroupId == idleId) return std::string(liveId);
    return std::string(channelGroupId);
}

std::string ChannelGroup::sectionId(std::string_view channelGroupId, const std::vector<ChannelGroup>& groups) {
    const std::string home = homeId(channelGroupId);
    const bool exists = std::any_of(groups.begin(), groups.end(),
                                    [&](const ChannelGroup& g) { return g.id == home && !g.isIdleBucket(); });
    // A home group not found in `groups` puts the channel in the idle section.
    return exists ? home : std::string(idleId);
}

ChannelGroup ChannelGroup::group(std::string_view id, const std::vector<ChannelGroup>& groups) {
    auto it = std::find_if(groups.begin(), groups.end(), [&](const ChannelGroup& g) { return g.id == id; });
    // An unknown id falls back to a copy of the built-in live group.
    return it != groups.end() ? *it : live();
}

GroupMode ChannelGroup::modeFor(std::string_view channelGroupId, const std::vector<ChannelGroup>& groups) {
    auto it = std::find_if(groups.begin(), groups.end(), [&](const ChannelGroup& g) { return g.id == channelGroupId; });
    // A group id not in the list reads as liveStreams.
    return it != groups.end() ? it->mode : GroupMode::liveStreams;
}

std::optional<ChannelGroup> ChannelGroup::episodesGroup(const FollowedChannel& channel,
                                                        const std::vector<ChannelGroup>& groups) {
    if (!channel.episodesGroupId) return std::nullopt;
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const ChannelGroup& g) { return g.id == *channel.episodesGroupId; });
    // An episodes group counts only when it exists and its mode is not liveStreams.
    if (it == groups.end() || it->mode == GroupMode::liveStreams) return std::nullopt;
    return *it;
}

std::set<GroupMode> ChannelGroup::modes(const FollowedChannel& channel, const std::vector<ChannelGroup>& groups) {
    // The set always holds the home mode, plus the episodes mode when one applies. Two equal modes
    // collapse to one.
    std::set<GroupMode> out{modeFor(channel.groupId, groups)};
    if (auto episodes = episodesGroup(channel, groups)) out.insert(episodes->mode);
    return out;
}

GroupMode ChannelGroup::rowMode(const ChannelStatus& row, const std::vector<ChannelGroup>& groups) {
    const GroupMode home = modeFor(row.channel.groupId, groups);
    // Only an upload row of a channel whose home group is in liveStreams mode is redirected. Every
    // other row takes its home mode.
    if (home != GroupMode::liveStreams || !DailyUpload::isUploadRow(row.snapshot)) return home;
    // An upload of a live-watched channel shows in its episodes group's mode.
    auto episodes = episodesGroup(row.channel, groups);
    return episodes ? episodes->mode : GroupMode::liveStreams;
}

PipAspect ChannelGroup::pipAspect(const ChannelStatus& row, const std::vector<ChannelGroup>& groups) {
    // A row without a publish date plays widescreen. Vertical is used only for a published item
    // whose row mode is shorts.
    if (!row.snapshot.publishedAt) return PipAspect::widescreen;
    return rowMode(row, groups) == GroupMode::shorts ? PipAspect::vertical : PipAspect::widescreen;
}

GroupMode ChannelGroup::pipMode(const ChannelStatus& row, const std::vector<ChannelGroup>& groups) {
    if (!row.snapshot.publishedAt) return GroupMode::liveStreams;
    // Only the home group's mode is used here, unlike rowMode, which can switch to the episodes
    // group.
    return modeFor(row.channel.groupId, groups);
}

Decoded<ChannelGroup> ChannelGroup::fromJSON(const Json& j, DateForm form, std::vector<std::string>* badKeys) {
    JsonFields f(j, form);
    GroupMode mode = GroupMode::liveStreams;
    // A mode that is missing, not a string, or an unknown name stays liveStreams instead of
    // failing the group.
    if (f.has("mode")) {
        const Json& m = j.at("mode");
        if (m.is_string())
            mode = enumFromText<GroupMode>(m.get_ref<const std::string&>()).value_or(GroupMode::liveStreams);
    }
    auto id = f.required<std::string>("id");
    // Only the id can fail the decode. The fields read after it fall back to their defaults.
    if (!f) return f.failure();
    capStoredText(id);
    auto label = f.lenientOptional<std::string>("label");
    capStoredText(label);
    const bool alerts = f.lenientValue<bool>("alertsEnabled", false);
    const auto sortIndex = f.lenientValue<std::int64_t>("sortIndex", 0);
    if (badKeys) *badKeys = f.badKeys();
    // A missing label takes the id, and the constructor trims it.
    return ChannelGroup(id, label ? *label : id, alerts, sortIndex, mode);
}

Decoded<std::vector<ChannelGroup>> decodeGroupList(const Json& array, DateForm form) {
    if (!array.is_array()) return decodeFailure("expected an array");
    std::vector<ChannelGroup> kept;
    kept.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        std::vector<std::string> badKeys;
        auto group = ChannelGroup::fromJSON(array[i], form, &badKeys);
        if (!group) {
            // A failed entry is logged by its index and skipped, so one bad entry does not lose
            // the whole list.
            TelLog::store().error("group entry {} has no id; skipped", i);
            continue;
        }
        if (!badKeys.empty()) {
            // A group with bad fields is still kept with its defaults, after a log line naming the
            // bad keys.
            TelLog::store().error("group entry {}: {} held a bad value; took the default", i, fmt::join(badKeys, ", "));
        }
        kept.push_back(std::move(*group));
    }
    return kept;
}

Json ChannelGroup::toJSON(DateForm form) const {
    // All five fields are written, so a stored group reads back with the same mode and index.
    return JsonObjectWriter(form)
        .set("id", id)
        .set("label", label)
        .set("alertsEnabled", alertsEnabled)
        .set("sortIndex", sortIndex)
        .set("mode", mode)
        .take();
}

}  // namespace telvane
