/*
 * Keeps per-channel memory behind one mutex so that repeated polls can skip requests. storeFeed
 * and freshFeed hold the last uploads feed for feedMaxAge seconds. settle records video ids
 * already accounted for, and storeFeed cuts that set to the ids the new feed lists. storeAnswer
 * and storeEpisodes remember the last answers, which reusableAnswer and reusableEpisodes give back
 * only while every feed id dated after them is settled. HiddenIdRejections is a separate locked
 * set of ids.
 */
#include "TelvaneCore/Catalog/UploadsFeedGate.h"

#include <algorithm>

namespace telvane {

namespace {

// The answer's date as the feed lists it, else its own published time, else the distant past,
// which makes every dated feed id need settling.
Date dateIn(const std::map<std::string, Date>& feedDates, const LiveSnapshot& snapshot, std::optional<Date> fallback) {
    // A snapshot without a video id is looked up under the empty id.
    const auto it = feedDates.find(snapshot.videoId.value_or(""));
    if (it != feedDates.end()) return it->second;
    return fallback.value_or(Date::distantPast());
}

}  // namespace

std::optional<UploadFeedParser::Feed> UploadsFeedGate::freshFeed(const std::string& channelId, Date now) const {
    std::lock_guard lock(mutex_);
    const auto it = channels_.find(channelId);
    if (it == channels_.end() || !it->second.feed || !it->second.fetchedAt) return std::nullopt;
    const double age = now - *it->second.fetchedAt;
    // A negative age, from a clock set back, counts as stale, and so does an age of exactly
    // feedMaxAge: fetched at 1000, it is fresh at 1899 and gone at 1900.
    if (!(age >= 0 && age < feedMaxAge)) return std::nullopt;
    return it->second.feed;
}

void UploadsFeedGate::storeFeed(const UploadFeedParser::Feed& feed, const std::string& channelId, Date now) {
    if (feed.entries.empty()) return;
    std::lock_guard lock(mutex_);
    // operator[] creates the channel's memory on its first store.
    Memory& memory = channels_[channelId];
    memory.feed = feed;
    memory.fetchedAt = now;
    std::set<std::string> listed;
    for (const auto& entry : feed.entries) listed.insert(entry.videoId);
    // Ids the feed no longer lists are dropped, so the set stays within the feed: settled {a, b,
    // c} with feed {b, c, d} leaves {b, c}.
    std::erase_if(memory.settled, [&](const std::string& id) { return !listed.contains(id); });
}

void UploadsFeedGate::settle(const std::vector<std::string>& ids, const std::string& channelId) {
    if (ids.empty()) return;
    std::lock_guard lock(mutex_);
    // Inserting an id already settled changes nothing.
    channels_[channelId].settled.insert(ids.begin(), ids.end());
}

void UploadsFeedGate::storeAnswer(const LiveSnapshot& snapshot, const std::string& channelId) {
    std::lock_guard lock(mutex_);
    channels_[channelId].answer = snapshot;
}

void UploadsFeedGate::storeEpisodes(const std::vector<LiveSnapshot>& snapshots, const std::string& channelId) {
    std::lock_guard lock(mutex_);
    channels_[channelId].episodes = snapshots;
}

// Ids dated at or before the bar pass; later ones must be settled. With bar 100 and feed {x: 90,
// y: 120}, only y must be settled. An empty feed passes.
bool UploadsFeedGate::settledSince(const Memory& memory, const std::map<std::string, Date>& feedDates, Date bar) {
    return std::ranges::all_of(
        feedDates, [&](const auto& entry) { return !(entry.second > bar) || memory.settled.contains(entry.first); });
}

std::optional<LiveSnapshot> UploadsFeedGate::reusableAnswer(const std::string& channelId,
                                                            const std::map<std::string, Date>& feedDates) const {
    std::lock_guard lock(mutex_);
    const auto it = channels_.find(channelId);
    if (it == channels_.end() || !it->second.answer) return std::nullopt;
    const LiveSnapshot& answer = *it->second.answer;
    if (!settledSince(it->second, feedDates, dateIn(feedDates, answer, answer.publishedAt))) return std::nullopt;
    return answer;
}

std::optional<std::vector<LiveSnapshot>> UploadsFeedGate::reusableEpisodes(
    const std::string& channelId, const std::map<std::string, Date>& feedDates) const {
    std::lock_guard lock(mutex_);
    const auto it = channels_.find(channelId);
    if (it == channels_.end() || !it->second.episodes) return std::nullopt;
    // The bar is the newest episode date, taken from the feed when it lists the episode, else from
    // the episode itself. Undated episodes, or none at all, leave it at the distant past, so every
    // feed id must be settled.
    Date bar = Date::distantPast();
    for (const auto& episode : *it->second.episodes) {
        const auto listed = feedDates.find(episode.videoId.value_or(""));
        if (listed != feedDates.end()) {
            bar = std::max(bar, listed->second);
        } else if (episode.publishedAt) {
            bar = std::max(bar, *episode.publishedAt);
        }
    }
    if (!settledSince(it->second, feedDates, bar)) return std::nullopt;
    return it->second.episodes;
}

bool HiddenIdRejections::contains(const std::string& id) const {
    std::lock_guard lock(mutex_);
    return ids_.contains(id);
}

void HiddenIdRejections::insert(const std::string& id) {
    std::lock_guard lock(mutex_);
    ids_.insert(id);
}

// Returns a copy taken under the lock, so the caller can iterate it without holding the mutex.
std::set<std::string> HiddenIdRejections::snapshot() const {
    std::lock_guard lock(mutex_);
    return ids_;
}

}  // namespace telvane
