/*
 * Keeps an LRU cache of scaled-down thumbnails keyed by video id. It also tracks the ids being
 * fetched and a capped record of failed fetches. warm() asks wants() about each target, marks it
 * in flight and calls the injected fetch, whose completion lands in storeWarmed(); cards use
 * storeShown() instead. Both paths go through fitted() and insert(). insert() evicts from the
 * least recently used end until the count and cost caps hold.
 */
#include "TelvaneUI/Support/TrayThumbCache.h"

#include <algorithm>

namespace telvane {

TrayThumbCache::TrayThumbCache(Fetch fetch, std::function<Date()> now) : fetch_(std::move(fetch)), now_(std::move(now)) {}

bool TrayThumbCache::wants(const std::string& videoId) const {
    // An id already held or in flight is not fetched again. A failed id waits until
    // TrayThumbWarm::backedOff says its delay has passed.
    if (videoId.empty() || images_.contains(videoId) || inFlight_.contains(videoId)) return false;
    const auto it = failures_.find(videoId);
    return it == failures_.end() || !TrayThumbWarm::backedOff(it->second, now_());
}

void TrayThumbCache::warm(const std::vector<TrayThumbWarm::Target>& targets) {
    for (const auto& target : targets) {
        if (!wants(target.videoId)) continue;
        inFlight_.insert(target.videoId);
        // With no fetch function the id is released at once, so it does not stay marked in flight.
        if (!fetch_) {
            inFlight_.erase(target.videoId);
            continue;
        }
        // The callback captures this, so the cache must outlive every fetch it starts.
        fetch_(target.url, [this, id = target.videoId](QImage image) { storeWarmed(image, id); });
    }
}

void TrayThumbCache::storeWarmed(const QImage& image, const std::string& videoId) {
    inFlight_.erase(videoId);
    if (!image.isNull()) {
        // A success clears any failure record for the id, along with its place in the order list.
        if (failures_.erase(videoId) > 0) failureOrder_.remove(videoId);
        if (videoId.empty()) return;
        const QImage small = fitted(image);
        insert(videoId, small,
               static_cast<std::size_t>(ImageBudget::cost(ImageBudget::Size{static_cast<double>(small.width()),
                                                                            static_cast<double>(small.height())})));
        return;
    }
    const auto it = failures_.find(videoId);
    // A repeated failure counts up from the stored record. For example, a third failure in a row
    // stores attempts 3 with the current time.
    setFailure(videoId, {it == failures_.end() ? 1 : it->second.attempts + 1, now_()});
}

void TrayThumbCache::storeShown(const QImage& image, const std::string& videoId, bool replacing) {
    if (videoId.empty() || image.isNull()) return;
    if (!replacing && images_.contains(videoId)) return;
    insert(videoId, fitted(image), shownCost);
}

void TrayThumbCache::setFailure(const std::string& videoId, TrayThumbWarm::Failure failure) {
    // Kept in order of their last try: the cap drops the one tried longest ago.
    if (!failures_.insert_or_assign(videoId, failure).second) failureOrder_.remove(videoId);
    failureOrder_.push_back(videoId);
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
    // Reading moves the id to the front of recent_, as the most recently used. splice keeps the
    // entry's stored iterator valid.
    recent_.splice(recent_.begin(), recent_, it->second.recent);
    return it->second.image;
}

QImage TrayThumbCache::fitted(const QImage& image) {
    if (image.isNull()) return image;
    const ImageBudget::Size size = ImageBudget::fittedPixelSize(
        {static_cast<double>(image.width()), static_cast<double>(image.height())}, pixelBudget);
    const QSize target(static_cast<int>(size.width), static_cast<int>(size.height));
    // The image is returned unchanged when it already fits, or when the budget works out to an
    // empty size.
    if (target == image.size() || target.isEmpty()) return image;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TrayThumbCache::insert(const std::string& videoId, const QImage& image, std::size_t cost) {
    // A picture costing more than the whole budget is not stored, and any older picture under that
    // id stays.
    if (cost > maxCost) return;
    if (const auto it = images_.find(videoId); it != images_.end()) {
        cost_ -= it->second.cost;
        recent_.erase(it->second.recent);
        images_.erase(it);
    }
    recent_.push_front(videoId);
    images_.emplace(videoId, Entry{image, cost, recent_.begin()});
    cost_ += cost;
    // A stored picture never costs more than maxCost on its own. Eviction from the back therefore
    // stops before it reaches the new entry at the front.
    while (images_.size() > maxImages || cost_ > maxCost) {
        const auto it = images_.find(recent_.back());
        cost_ -= it->second.cost;
        images_.erase(it);
        recent_.pop_back();
    }
}

}  // namespace telvane
