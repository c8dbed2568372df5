/*
 * Keeps fetched card thumbnails in a least-recently-used cache bounded by count and byte cost,
 * beside a bounded record of failed fetches that TrayThumbWarm's backoff reads. warm() starts
 * fetches; each answer comes back through storeWarmed(), which either clears the failure and
 * inserts the image or counts another attempt. Each entry in images_ holds its own iterator into
 * recent_, so neither lookup nor eviction searches the list.
 */
#include "TelvaneUI/Tray/TrayThumbCache.h"

#include <algorithm>

namespace telvane {

TrayThumbCache::TrayThumbCache(Fetch fetch, std::function<Date()> now) : fetch_(std::move(fetch)), now_(std::move(now)) {}

void TrayThumbCache::warm(const std::vector<TrayThumbWarm::Target>& targets) {
    for (const auto& target : targets) {
        // Targets without an id and ones already cached are skipped; the in-flight set then blocks
        // a second fetch for the same id until its answer arrives.
        if (target.videoId.empty() || images_.contains(target.videoId)) continue;
        if (const auto it = failures_.find(target.videoId);
            it != failures_.end() && TrayThumbWarm::backedOff(it->second, now_()))
            continue;
        if (!inFlight_.insert(target.videoId).second) continue;
        // With no fetcher the id is taken back out, so it is not left marked in flight.
        if (!fetch_) {
            inFlight_.erase(target.videoId);
            continue;
        }
        fetch_(target.url, [this, id = target.videoId](QImage image) { storeWarmed(image, id); });
    }
}

void TrayThumbCache::storeWarmed(const QImage& image, const std::string& videoId) {
    inFlight_.erase(videoId);
    if (!image.isNull()) {
        if (failures_.erase(videoId) > 0) failureOrder_.remove(videoId);
        insert(videoId, image);
        return;
    }
    auto it = failures_.find(videoId);
    if (it == failures_.end()) {
        setFailure(videoId, {1, now_()});
    } else {
        // A repeated failure keeps its place in failureOrder_, so eviction goes by first failure,
        // not latest.
        it->second = {it->second.attempts + 1, now_()};
    }
}

void TrayThumbCache::setFailure(const std::string& videoId, TrayThumbWarm::Failure failure) {
    if (failures_.insert_or_assign(videoId, failure).second) failureOrder_.push_back(videoId);
    while (failures_.size() > maxFailures) {
        failures_.erase(failureOrder_.front());
        failureOrder_.pop_front();
    }
}

std::optional<TrayThumbWarm::Failure> TrayThumbCache::failure(const std::string& videoId) const {
    const auto it = failures_.find(videoId);
    if (it == failures_.end()) return std::nullopt;
    return it->second;
}

std::optional<QImage> TrayThumbCache::image(const std::string& videoId) {
    const auto it = images_.find(videoId);
    if (it == images_.end()) return std::nullopt;
    // splice moves the node to the front and keeps the iterator stored in images_ valid.
    recent_.splice(recent_.begin(), recent_, it->second.second);
    return it->second.first;
}

std::size_t TrayThumbCache::costOf(const QImage& image) { return static_cast<std::size_t>(image.sizeInBytes()); }

void TrayThumbCache::insert(const std::string& videoId, const QImage& image) {
    const std::size_t cost = costOf(image);
    // An image over the whole budget is never stored, since making room for it would evict
    // everything else.
    if (cost > maxCost) return;
    if (const auto it = images_.find(videoId); it != images_.end()) {
        cost_ -= costOf(it->second.first);
        recent_.erase(it->second.second);
        images_.erase(it);
    }
    recent_.push_front(videoId);
    images_.emplace(videoId, std::make_pair(image, recent_.begin()));
    cost_ += cost;
    while (images_.size() > maxImages || cost_ > maxCost) {
        const std::string oldest = recent_.back();
        recent_.pop_back();
        const auto it = images_.find(oldest);
        cost_ -= costOf(it->second.first);
        images_.erase(it);
    }
}

}  // namespace telvane
