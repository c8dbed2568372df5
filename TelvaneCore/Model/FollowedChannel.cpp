/*
 * Builds roster entries and reads them from stored JSON, normalising so different spellings of one
 * channel end up as the same record. The constructor and fromJSON both end in `normalize`;
 * fromJSON first caps stored texts, and afterwards falls back to the channel id for an unusable
 * handle. decodeRoster applies fromJSON to each array element and drops entries that still have no
 * handle, logging each drop or defaulted key.
 */
#include "TelvaneCore/Model/FollowedChannel.h"

#include <algorithm>
#include <cstdint>

#include <fmt/ranges.h>

#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

FollowedChannel::FollowedChannel(std::string_view handle, std::optional<std::string> channelId,
                                 std::optional<std::string> title, std::int64_t weight, std::string groupId,
                                 std::optional<std::string> episodesGroupId, bool hidden, bool compact,
                                 std::int64_t sortIndex)
    : handle(handle),
      channelId(std::move(channelId)),
      title(std::move(title)),
      weight(weight),
      groupId(std::move(groupId)),
      episodesGroupId(std::move(episodesGroupId)),
      hidden(hidden),
      compact(compact),
      sortIndex(sortIndex) {
    normalize();
}

void FollowedChannel::normalize() {
    std::string h = text::trimmed(handle);
    // Trimming comes first, so " @name " loses its spaces before the "@" is stripped.
    if (h.starts_with('@')) h.erase(0, 1);  // one only: a second "@" fails the test below
    handle = isHandleShape(h) ? std::move(h) : std::string();
    // A channel id of the wrong shape is dropped, not kept as text.
    if (channelId && !isChannelIdShape(*channelId)) channelId.reset();
    weight = clampWeight(weight);
    // groupId is defaulted before the episodes check below, so an episodes id equal to the default
    // is dropped when groupId was empty.
    if (groupId.empty()) groupId = defaultGroupId;
    if (episodesGroupId) {
        std::string e = text::trimmed(*episodesGroupId);
        if (e.empty() || e == groupId) {
            episodesGroupId.reset();
        } else {
            episodesGroupId = std::move(e);
        }
    }
}

std::string FollowedChannel::id() const { return ChannelKey::normalize(handle); }

std::string FollowedChannel::displayHandle() const { return displayHandle(handle); }

std::string FollowedChannel::displayHandle(std::string_view handle) {
    return handle.starts_with('@') ? std::string(handle) : "@" + std::string(handle);
}

// normalize already strips "@", but a handle assigned directly afterwards can still carry one.
std::string FollowedChannel::canonicalHandle() const { return handle.starts_with('@') ? handle.substr(1) : handle; }

std::string FollowedChannel::displayName() const {
    if (title && !title->empty()) return *title;
    return displayHandle();
}

bool FollowedChannel::handleIsChannelId() const { return isChannelIdShape(handle); }

bool FollowedChannel::hasValidChannelId() const { return channelId && isChannelIdShape(*channelId); }

std::string FollowedChannel::displayLabel() const {
    // A readable handle always wins over the title; the title only stands in for an empty or
    // id-shaped handle.
    if (handle.empty() || handleIsChannelId()) {
        if (title && !title->empty()) return *title;
    }
    return handle;
}

std::int64_t FollowedChannel::clampWeight(std::int64_t weight) { return std::clamp(weight, minWeight, maxWeight); }

Decoded<FollowedChannel> FollowedChannel::fromJSON(const Json& j, DateForm form, std::vector<std::string>* badKeys) {
    auto read = readStoredFieldsLeniently(j, form, storedFields(), badKeys);
    if (!read) return read;
    FollowedChannel& c = *read;
    // Capping happens before normalize, so the trim and shape tests see the capped text.
    capStoredText(c.handle);
    capStoredText(c.title);
    capStoredText(c.groupId);
    capStoredText(c.episodesGroupId);
    c.normalize();
    // The channel id was already shape-checked by normalize, so an id-shaped handle replaces an
    // unusable one; it is not run through the handle test.
    if (c.handle.empty() && c.channelId) c.handle = *c.channelId;
    return read;
}

Json FollowedChannel::toJSON(DateForm form) const {
    Json out = Json::object();
    writeFields(form, [&](std::string_view key, Json value) { out[std::string(key)] = std::move(value); });
    return out;
}

// Only a non-array input fails as a whole; bad entries are skipped one by one so one broken entry
// does not lose the roster.
Decoded<std::vector<FollowedChannel>> decodeRoster(const Json& array, DateForm form) {
    if (!array.is_array()) return decodeFailure("expected an array");
    std::vector<FollowedChannel> kept;
    kept.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        std::vector<std::string> badKeys;
        auto channel = FollowedChannel::fromJSON(array[i], form, &badKeys);
        if (!channel) {
            // The index logged is the position in the input array, which still counts skipped
            // entries.
            TelLog::store().error("roster entry {} is not a channel; skipped", i);
            continue;
        }
        if (!badKeys.empty()) {
            TelLog::store().error("roster entry {}: {} held a bad value; took the default", i,
                                  fmt::join(badKeys, ", "));
        }
        // Without this, every handle-less entry would share the empty channel key.
        if (channel->handle.empty()) {
            TelLog::store().error("roster entry {} has no usable handle or channel id; skipped", i);
            continue;
        }
        kept.push_back(std::move(*channel));
    }
    return kept;
}

}  // namespace telvane
