#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "TelvaneUI/Support/PictureLoad.h"

class QObject;

namespace telvane {

// The stills every player window shows under a loading video, made once per
// address: fetched through the program's picture loading, made grey, darker
// and blurred off the GUI thread, and kept (at most 16 stills and 16 MiB, the
// least recently used leaving first), so a second cover of the same video
// shows its still without a download. A fetch already under way is joined,
// not repeated. GUI thread only.
class PlaceholderStills {
public:
    static constexpr std::size_t maxCount = 16;
    static constexpr std::int64_t maxCost = 16 * 1024 * 1024;

    PlaceholderStills();
    ~PlaceholderStills();
    PlaceholderStills(const PlaceholderStills&) = delete;
    PlaceholderStills& operator=(const PlaceholderStills&) = delete;

    // How pictures are fetched; without it no still is made.
    PictureLoader load;

    // Hands the still of `url` to `done`: at once when it is kept, else once
    // it is fetched and made. Nothing when that fails or `context` is gone.
    void still(const std::string& url, QObject* context, std::function<void(QImage)> done);
    bool holds(const std::string& url) const;
    std::size_t count() const;
    // Lets every kept still go (no window shows one now); fetches under way go on.
    void release();

private:
    struct Store;
    std::shared_ptr<Store> store_;
};

}  // namespace telvane
