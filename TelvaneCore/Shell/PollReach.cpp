/*
 * Wraps a CatalogClient. Each per-channel request goes through noted(), which runs it and then
 * records, under the shared mutex, whether the channel got an answer, its catalog errors and the
 * request failures that a RequestFailureLog gathered. report() folds these tallies into counts of
 * unread channels by reason, and summary() renders them. Bound copies from stoppableCopy share the
 * same Tallies, so their requests land in the same report. The wall check and the batch status
 * query name no channel and pass through unrecorded.
 */
#include "TelvaneCore/Shell/PollReach.h"

#include <algorithm>

#include "TelvaneCore/Catalog/CatalogTransport.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/IdShape.h"

namespace telvane {

// Each top-level PollReach starts with empty tallies of its own.
PollReach::PollReach(std::shared_ptr<CatalogClient> inner) : PollReach(std::move(inner), std::make_shared<Tallies>()) {}

PollReach::PollReach(std::shared_ptr<CatalogClient> inner, std::shared_ptr<Tallies> tallies)
    : inner_(std::move(inner)), tallies_(std::move(tallies)) {}

// Yields null when there is no inner client or it cannot be bound, rather than an unbound wrapper.
std::shared_ptr<CatalogClient> PollReach::stoppableCopy(std::stop_token stop) const {
    auto bound = inner_ ? inner_->stoppableCopy(std::move(stop)) : nullptr;
    if (!bound) return nullptr;
    return std::shared_ptr<PollReach>(new PollReach(std::move(bound), tallies_));
}

template <class Call>
auto PollReach::noted(const FollowedChannel& channel, Call&& call) -> decltype(call()) {
    // The log is in scope across the call, and its failures() are read after the call returns.
    RequestFailureLog log;
    auto result = call();
    // The lock is taken only after the call, so concurrent requests through bound copies do not
    // wait on each other's network time.
    std::lock_guard lock(tallies_->mutex);
    // operator[] creates the tally on a channel's first noted request, and that entry is what
    // makes the channel count as polled in report().
    Tally& tally = tallies_->channels[ChannelKey::normalize(channel.handle)];
    // A result with a value marks the channel answered. An empty optional result has no error()
    // and adds nothing here, so only its request failures can make the channel unread.
    if (result) {
        tally.answered = true;
    } else if constexpr (requires { result.error(); }) {
        tally.failures.push_back(result.error());
    }
    for (const RequestError& failure : log.failures()) {
        // Only the tick's deadline cancels a request of the poll's.
        const URLLoadingError* unanswered = failure.urlLoading();
        // A cancelled request is noted as deadlineReason, ahead of the other entries.
        if (unanswered && unanswered->code == URLLoadingError::Code::cancelled)
            tally.requestFailures.insert(tally.requestFailures.begin(), std::string(deadlineReason));
        // A request that got no answer at all says more than an answer refused.
        else if (unanswered)
            tally.requestFailures.insert(tally.requestFailures.begin(), describe(failure));
        else
            tally.requestFailures.push_back(describe(failure));
    }
    return result;
}

PollReach::Report PollReach::report() const {
    std::lock_guard lock(tallies_->mutex);
    Report report;
    std::map<std::string, std::size_t> counts;
    for (const auto& [key, tally] : tallies_->channels) {
        ++report.polled;
        // Only a channel that was never answered and that has some failure is unread. With three
        // tallies (one answered, one with a refused connection, one with nothing failed), the
        // report has polled 3 and unread 1.
        if (tally.answered || (tally.failures.empty() && tally.requestFailures.empty())) continue;
        ++report.unread;
        if (!tally.requestFailures.empty()) {
            // Only the front request failure is counted, and it is one without an answer whenever
            // any was noted, so each unread channel adds to exactly one reason.
            ++counts[tally.requestFailures.front()];
            continue;
        }
        // A lost connection says more than what a later step made of it.
        const auto network = std::find_if(tally.failures.begin(), tally.failures.end(),
                                          [](const TelvaneError& f) { return f.kind == TelvaneError::Kind::network; });
        // Without request failures, a network-kind catalog error is preferred; otherwise the first
        // error in order is used.
        ++counts[describe(network != tally.failures.end() ? *network : tally.failures.front())];
    }
    // The map orders reasons alphabetically, and the stable sort by count keeps that order among
    // ties. For example, {a:1, b:3, c:1} becomes b 3, a 1, c 1.
    report.reasons.assign(counts.begin(), counts.end());
    std::stable_sort(report.reasons.begin(), report.reasons.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return report;
}

std::vector<std::string> PollReach::summary(const Report& report, std::string_view program) {
    // No lines when nothing is unread, which includes a poll that asked about no channel.
    if (report.unread == 0) return {};
    std::vector<std::string> lines;
    // For example, "<program>: 2 of 5 channels could not be read:", or "1 of 1 channel" for a
    // single channel.
    lines.push_back(std::string(program) + ": " + std::to_string(report.unread) + " of " +
                    std::to_string(report.polled) + (report.polled == 1 ? " channel" : " channels") +
                    " could not be read:");
    // Each reason follows on its own line, indented two spaces, as "  3 × reason".
    for (const auto& [reason, count] : report.reasons) lines.push_back("  " + std::to_string(count) + " × " + reason);
    return lines;
}

CatalogResult<FollowedChannel> PollReach::resolve(const FollowedChannel& channel) {
    // A channel that has its id is not looked up: the site was not asked.
    if (channel.channelId && isChannelIdShape(*channel.channelId)) return inner_->resolve(channel);
    return noted(channel, [&] { return inner_->resolve(channel); });
}

CatalogResult<LiveSnapshot> PollReach::discover(const FollowedChannel& channel) {
    return noted(channel, [&] { return inner_->discover(channel); });
}

CatalogResult<LiveSnapshot> PollReach::refresh(const std::string& videoId, const FollowedChannel& channel) {
    return noted(channel, [&] { return inner_->refresh(videoId, channel); });
}

CatalogResult<std::vector<LiveSnapshot>> PollReach::discoverAll(const FollowedChannel& channel) {
    return noted(channel, [&] { return inner_->discoverAll(channel); });
}

CatalogResult<std::vector<LiveSnapshot>> PollReach::discoverAll(const FollowedChannel& channel, bool allowPageScrape) {
    return noted(channel, [&] { return inner_->discoverAll(channel, allowPageScrape); });
}

std::optional<std::vector<LiveSnapshot>> PollReach::enumerateLiveStreams(const FollowedChannel& channel,
                                                                         const std::vector<LiveSnapshot>& known) {
    return noted(channel, [&] { return inner_->enumerateLiveStreams(channel, known); });
}

std::optional<std::vector<LiveSnapshot>> PollReach::enumerateLiveStreamsFree(const FollowedChannel& channel) {
    return noted(channel, [&] { return inner_->enumerateLiveStreamsFree(channel); });
}

std::optional<LiveSnapshot> PollReach::latestUpload(const FollowedChannel& channel) {
    return noted(channel, [&] { return inner_->latestUpload(channel); });
}

std::optional<std::vector<LiveSnapshot>> PollReach::latestShorts(const FollowedChannel& channel) {
    return noted(channel, [&] { return inner_->latestShorts(channel); });
}

std::optional<std::vector<LiveSnapshot>> PollReach::latestEpisodes(const FollowedChannel& channel) {
    return noted(channel, [&] { return inner_->latestEpisodes(channel); });
}

// This check and liveStatusBatch name no channel, so they are passed on without being noted.
bool PollReach::refreshFanOutIsWalled(Date now) { return inner_->refreshFanOutIsWalled(now); }

std::optional<LiveStatusBatch> PollReach::liveStatusBatch(const std::vector<std::string>& videoIds, Date now) {
    return inner_->liveStatusBatch(videoIds, now);
}

}  // namespace telvane
