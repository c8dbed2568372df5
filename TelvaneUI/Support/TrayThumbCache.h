#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QImage>

#include "TelvaneCore/Support/ImageBudget.h"
#include "TelvaneCore/Tray/TrayThumbWarm.h"

namespace telvane {

// The process's card thumbnails, loaded after each tick so cards do not
// open empty, and stored by the cards and the player's stream picker when
// they load one themselves: at most 64 pictures and 24 MiB, the least
// recently used leaving first; failed loads back off and are remembered
// for at most 64 videos. Every picture is scaled down to what a card draws
// before it is kept. Only pictures from a successful answer get here: a
// loader hands a failure (a non-2xx answer whatever its body) as a null
// picture. GUI thread only.
class TrayThumbCache {
public:
    static constexpr std::size_t maxImages = 64;
    static constexpr std::size_t maxCost = 24 * 1024 * 1024;
    static constexpr std::size_t maxFailures = 64;
    // The card's 152 × 96 point thumbnail at twice the pixels.
    static constexpr ImageBudget::Size pixelBudget{304, 192};
    // A picture a card stored counts as a full standard thumbnail (480 × 360).
    static constexpr std::size_t shownCost = 691200;

    // Fetches a picture and hands it (null on failure) back on the GUI thread.
    using Fetch = std::function<void(const std::string& url, std::function<void(QImage)> done)>;

    TrayThumbCache(Fetch fetch, std::function<Date()> now);

    // Loads the targets not held, not in flight and not backed off.
    void warm(const std::vector<TrayThumbWarm::Target>& targets);
    // Whether warm() would fetch the picture now: not held, not backed off, not in flight.
    bool wants(const std::string& videoId) const;
    void storeWarmed(const QImage& image, const std::string& videoId);
    // A picture a card loaded. An entry already held stays unless `replacing`
    // (a live card's newer still).
    void storeShown(const QImage& image, const std::string& videoId, bool replacing);

    // None for an empty id or nothing held.
    [[nodiscard]] std::optional<QImage> image(const std::string& videoId);
    bool holds(const std::string& videoId) const { return images_.contains(videoId); }
    bool isInFlight(const std::string& videoId) const { return inFlight_.contains(videoId); }
    [[nodiscard]] std::optional<TrayThumbWarm::Failure> failure(const std::string& videoId) const;
    void setFailure(const std::string& videoId, TrayThumbWarm::Failure failure);
    std::size_t count() const { return images_.size(); }
    std::size_t cost() const { return cost_; }

    // The picture scaled down to the smallest size that still covers the
    // budget; never enlarged.
    [[nodiscard]] static QImage fitted(const QImage& image);

private:
    struct Entry {
        QImage image;
        std::size_t cost = 0;
        std::list<std::string>::iterator recent;
    };

    void insert(const std::string& videoId, const QImage& image, std::size_t cost);

    Fetch fetch_;
    std::function<Date()> now_;
    std::list<std::string> recent_;  // most recent first
    std::map<std::string, Entry> images_;
    std::size_t cost_ = 0;
    std::set<std::string> inFlight_;
    std::map<std::string, TrayThumbWarm::Failure> failures_;
    std::list<std::string> failureOrder_;  // oldest first
};

}  // namespace telvane
