#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// The Data API's answer about many videos at once: for each, live, upcoming
// or over, with its dates.
struct LiveStatusBatch {
    enum class State { live, upcoming, ended };

    struct Answer {
        State state = State::live;
        std::optional<std::string> channelId;
        std::optional<Date> scheduledStart;
        std::optional<Date> actualStart;
        std::optional<Date> actualEnd;

        bool operator==(const Answer&) const = default;
    };

    static constexpr std::size_t maxIdsPerCall = 50;
    static constexpr std::string_view fields =
        "items(id,snippet(channelId,liveBroadcastContent),liveStreamingDetails(actualStartTime,actualEndTime,"
        "scheduledStartTime))";

    std::map<std::string, Answer> answers;
    // Requested ids the answer did not list at all.
    std::set<std::string> gone;

    LiveStatusBatch() = default;
    LiveStatusBatch(std::map<std::string, Answer> answers, std::set<std::string> gone)
        : answers(std::move(answers)), gone(std::move(gone)) {}

    // The well-formed ids, each once in first-seen order, cut into calls of 50.
    static std::vector<std::vector<std::string>> chunks(const std::vector<std::string>& videoIds);
    // One "videos" answer to the call that asked for `requested`; none when unreadable.
    [[nodiscard]] static std::optional<LiveStatusBatch> parse(std::string_view bytes,
                                                              const std::vector<std::string>& requested, Date now);

    // On an id both answer, this batch's answer wins; gone ids are united.
    LiveStatusBatch merging(const LiveStatusBatch& other) const;
    bool covers(const std::string& videoId) const;
    // The snapshot updated from its video's answer; none without an answer,
    // or when the answer names another channel than a well-formed `channelId`.
    [[nodiscard]] std::optional<LiveSnapshot> applied(const LiveSnapshot& snapshot,
                                                      const std::optional<std::string>& channelId, Date now) const;

    bool operator==(const LiveStatusBatch&) const = default;
};

template <>
struct EnumText<LiveStatusBatch::State> {
    static constexpr std::array names{
        std::pair{LiveStatusBatch::State::live, std::string_view("live")},
        std::pair{LiveStatusBatch::State::upcoming, std::string_view("upcoming")},
        std::pair{LiveStatusBatch::State::ended, std::string_view("ended")},
    };
};

// Holds every batch call back for an hour after the Data API refused the key.
class LiveBatchKeyLatch {
public:
    static constexpr double retryAfter = 3600;

    bool allows(Date now) const;
    void recordRejected(Date now);
    void recordAccepted();
    [[nodiscard]] std::optional<Date> rejectedAt() const;

private:
    mutable std::mutex mutex_;
    std::optional<Date> rejectedAt_;
};

}  // namespace telvane
