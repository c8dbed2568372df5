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

#include "TelvaneCore/Tray/TrayThumbWarm.h"

namespace telvane {

// The process's card thumbnails, loaded after each tick so cards do not
// open empty: at most 64 pictures and 24 MiB, the least recently used
// leaving first; failed loads back off and are remembered for at most 64
// videos. GUI thread only.
class TrayThumbCache {
public:
    static constexpr std::size_t maxImages = 64;
    static constexpr std::size_t maxCost = 24 * 1024 * 1024;
    static constexpr std::size_t maxFailures = 64;

    // Fetches a picture and hands it (null on failure) back on the GUI thread.
    using Fetch = std::function<void(const std::string& url, std::function<void(QImage)> done)>;

    TrayThumbCache(Fetch fetch, std::function<Date()> now);

    // Loads the targets not held, not in flight and not backed off.
    void warm(const std::vector<TrayThumbWarm::Target>& targets);
    void storeWarmed(const QImage& image, const std::string& videoId);

    [[nodiscard]] std::optional<QImage> image(const std::string& videoId);
    bool isInFlight(const std::string& videoId) const { return inFlight_.contains(videoId); }
    [[nodiscard]] std::optional<TrayThumbWarm::Failure> failure(const std::string& videoId) const;
    void setFailure(const std::string& videoId, TrayThumbWarm::Failure failure);
    std::size_t count() const { return images_.size(); }
    std::size_t cost() const { return cost_; }

private:
    void insert(const std::string& videoId, const QImage& image);
    static std::size_t costOf(const QImage& image);

    Fetch fetch_;
    std::function<Date()> now_;
    std::list<std::string> recent_;  // most recent first
    std::map<std::string, std::pair<QImage, std::list<std::string>::iterator>> images_;
    std::size_t cost_ = 0;
    std::set<std::string> inFlight_;
    std::map<std::string, TrayThumbWarm::Failure> failures_;
    std::list<std::string> failureOrder_;  // oldest first
};

}  // namespace telvane
