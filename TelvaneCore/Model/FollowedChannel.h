#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// One channel of the roster. Every way of making one goes through the
// normalising constructor or the JSON reader, so two spellings of one
// channel meet as one entry. Fields set directly afterwards are not
// normalised again.
struct FollowedChannel {
    static constexpr std::int64_t minWeight = 0;
    static constexpr std::int64_t maxWeight = 5;
    static constexpr const char* defaultGroupId = "live";

    std::string handle;                    // without "@"; a handle-shaped text or empty
    std::optional<std::string> channelId;  // only with the channel-id shape
    std::optional<std::string> title;
    std::int64_t weight = 0;                     // within minWeight...maxWeight
    std::string groupId = defaultGroupId;        // never empty
    std::optional<std::string> episodesGroupId;  // never empty, never groupId
    bool hidden = false;
    bool compact = false;
    std::int64_t sortIndex = 0;  // stored at full width, so a save gives back what was read

    FollowedChannel() = default;
    explicit FollowedChannel(std::string_view handle, std::optional<std::string> channelId = std::nullopt,
                             std::optional<std::string> title = std::nullopt, std::int64_t weight = 0,
                             std::string groupId = defaultGroupId,
                             std::optional<std::string> episodesGroupId = std::nullopt, bool hidden = false,
                             bool compact = false, std::int64_t sortIndex = 0);

    // The channel key of the handle: the record's identity.
    std::string id() const;
    std::string displayHandle() const;
    // A handle with "@" in front unless it has one.
    static std::string displayHandle(std::string_view handle);
    std::string canonicalHandle() const;
    std::string displayName() const;
    bool handleIsChannelId() const;
    // A stored channel id of the site's id shape.
    bool hasValidChannelId() const;
    // The title for id-shaped or empty handles (when usable), else the handle.
    std::string displayLabel() const;

    static std::int64_t clampWeight(std::int64_t weight);

    // The stored fields in file order; reading, writing and the roster file all
    // walk this one table. A new member goes here too, or it is never saved.
    static constexpr auto storedFields() {
        return std::tuple{
            requiredField("handle", &FollowedChannel::handle),
            storedField("channelId", &FollowedChannel::channelId),
            storedField("title", &FollowedChannel::title),
            storedField("weight", &FollowedChannel::weight),
            storedField("groupId", &FollowedChannel::groupId),
            storedField("episodesGroupId", &FollowedChannel::episodesGroupId),
            storedField("hidden", &FollowedChannel::hidden),
            storedField("compact", &FollowedChannel::compact),
            storedField("sortIndex", &FollowedChannel::sortIndex),
        };
    }

    // Reads one roster entry and normalises it. A key whose value does not
    // read (the wrong type; an integer beyond 64 bits) takes its default, as
    // a missing key does, and is named in `badKeys`; only a value that is not
    // an object fails. A stored handle that is missing or fails the handle
    // test falls back to a valid channel id; without one the handle is empty
    // (see decodeRoster). Texts are capped at storedTextCap bytes.
    [[nodiscard]] static Decoded<FollowedChannel> fromJSON(const Json& j, DateForm form,
                                                           std::vector<std::string>* badKeys);
    [[nodiscard]] static Decoded<FollowedChannel> fromJSON(const Json& j, DateForm form) {
        return fromJSON(j, form, nullptr);
    }
    // Writes the fields as they are.
    Json toJSON(DateForm form) const;
    // Calls put(key, value) for the stored fields in file order.
    template <class Put>
    void writeFields(DateForm form, Put&& put) const {
        writeStoredFields(*this, form, storedFields(), std::forward<Put>(put));
    }

    bool operator==(const FollowedChannel&) const = default;

private:
    void normalize();
};

// Reads a roster array entry by entry: only a value that is not an array
// fails. An entry that is not an object, or has neither a usable handle nor a
// channel id (they would otherwise all share the empty key), is left out, and
// a bad value takes its key's default; each with a log line.
[[nodiscard]] Decoded<std::vector<FollowedChannel>> decodeRoster(const Json& array, DateForm form);

}  // namespace telvane
