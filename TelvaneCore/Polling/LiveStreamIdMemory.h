#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/ScheduleOutcome.h"

#include "TelvaneCore/Store/KeyedMapStore.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// Per channel, the stream ids ever seen live or scheduled and when each was
// first seen (and, under "schedule-…" keys, the outcomes of scheduled
// streams). Bounded: 50 ids per key, none older than 90 days.
struct LiveStreamIdMemory {
    using IdDates = std::map<std::string, Date>;

    static constexpr std::size_t maxIdsPerChannel = 50;
    static constexpr double maxAge = 7776000;

    std::map<std::string, IdDates> ids;

    LiveStreamIdMemory() = default;
    explicit LiveStreamIdMemory(std::map<std::string, IdDates> ids) : ids(std::move(ids)) {}

    // Adds the ids not yet known for the channel with the date `now`, then
    // trims the channel's map (even when nothing was added).
    void record(const std::vector<std::string>& videoIds, std::string_view channel, Date now);
    bool isKnownStream(std::string_view videoId, std::string_view channel) const;
    [[nodiscard]] std::optional<Date> firstSeen(std::string_view videoId, std::string_view channel) const;
    std::vector<Date> firstSeenDates(std::string_view channel) const;
    // A scheduled stream keeps the first outcome recorded for it.
    void recordScheduleOutcome(ScheduleOutcome outcome, std::string_view videoId, std::string_view channel, Date now);
    // The channel's outcomes of the last 90 days, newest first.
    std::vector<ScheduleOutcome> scheduleOutcomes(std::string_view channel, Date now) const;

    // The key of a channel's map; empty for a channel text with nothing left.
    static std::string channelKey(std::string_view channel);
    static std::string scheduleKey(ScheduleOutcome outcome, std::string_view channelKey);

    // Trims every key's map at `now` and drops the keys left empty.
    void ageOut(Date now);
    // Keeps dates at or after now − maxAge, then the newest 50 (ties: larger id first).
    static IdDates trimmed(const IdDates& map, Date now);

    bool operator==(const LiveStreamIdMemory&) const = default;
};

// "livestreamids.json": compact, sorted keys, ISO 8601 dates.
class LiveStreamIdStore {
public:
    static constexpr std::string_view filename = "livestreamids.json";

    explicit LiveStreamIdStore(fs::path fileURL) : store_(std::move(fileURL), DateForm::iso8601) {}
    explicit LiveStreamIdStore(const StateDirectory& directory) : LiveStreamIdStore(directory.fileURL(filename)) {}

    const fs::path& fileURL() const { return store_.fileURL; }

    // Read entry by entry, then aged out at `now`; empty without a readable file.
    LiveStreamIdMemory load(Date now) const;
    [[nodiscard]] Result<void> save(const LiveStreamIdMemory& memory) const { return store_.save(memory.ids); }
    void saveDeferred(const LiveStreamIdMemory& memory) const { store_.saveDeferred(memory.ids); }

private:
    KeyedMapStore<LiveStreamIdMemory::IdDates> store_;
};

}  // namespace telvane
