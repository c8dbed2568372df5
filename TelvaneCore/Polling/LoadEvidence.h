#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TelvaneCore/Model/LiveSnapshot.h"

namespace telvane {

// A channel's new live-tab strike counts, by video id: either counts that
// replace the held ones (an empty map clears them) or no change.
class LiveTabStrikeChange {
public:
    using Counts = std::map<std::string, int>;

    static LiveTabStrikeChange unchanged() { return LiveTabStrikeChange(std::nullopt); }
    static LiveTabStrikeChange replacing(Counts counts) { return LiveTabStrikeChange(std::move(counts)); }

    bool isUnchanged() const { return !counts_; }
    // The replacing counts; none when unchanged.
    [[nodiscard]] const std::optional<Counts>& counts() const { return counts_; }

    bool operator==(const LiveTabStrikeChange&) const = default;

private:
    explicit LiveTabStrikeChange(std::optional<Counts> counts) : counts_(std::move(counts)) {}

    std::optional<Counts> counts_;
};

// What a channel's live tab listed during one load. An unreadable tab
// (asked, no list) is not the same as an empty one, nor as not asking.
class LiveTabAnswer {
public:
    static LiveTabAnswer notAsked() { return LiveTabAnswer(false, std::nullopt); }
    static LiveTabAnswer answered(std::optional<std::vector<LiveSnapshot>> streams) {
        return LiveTabAnswer(true, std::move(streams));
    }

    bool wasAsked() const { return asked_; }
    // The listed streams; none when not asked or unreadable.
    [[nodiscard]] const std::optional<std::vector<LiveSnapshot>>& streams() const { return streams_; }

    bool operator==(const LiveTabAnswer&) const = default;

private:
    LiveTabAnswer(bool asked, std::optional<std::vector<LiveSnapshot>> streams)
        : asked_(asked), streams_(std::move(streams)) {}

    bool asked_ = false;
    std::optional<std::vector<LiveSnapshot>> streams_;
};

// What one step of a channel's load proved about the channel.
struct LoadEvidence {
    bool confirmed = false;        // a live stream of the channel was confirmed
    bool playerAnswered = false;   // a readable answer about a stream came back
    bool channelAnswered = false;  // the channel as a whole answered: its strikes may all go
    std::set<std::string> answeredIds;
    std::set<std::string> readIds;
    LiveTabStrikeChange strikes = LiveTabStrikeChange::unchanged();

    // No flag, no ids, strikes unchanged.
    static const LoadEvidence& none();

    // Flags and ids united; the other side's strikes win only when it carries counts.
    LoadEvidence merging(const LoadEvidence& other) const;

    bool operator==(const LoadEvidence&) const = default;
};

}  // namespace telvane
