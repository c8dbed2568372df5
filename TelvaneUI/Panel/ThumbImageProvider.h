#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include <QQuickAsyncImageProvider>

#include "TelvaneUI/Support/PictureLoad.h"

namespace telvane {

class TrayThumbCache;

// The cards' thumbnails ("image://thumbs/…"): a picture loads through the
// controller's picture loader and goes into the process's thumbnail cache
// under its video id, scaled down to what a card draws; a card that asks
// again for a video held there gets it without a load. A failed load (a
// non-2xx answer included) is an error for the card, which then tries its
// fallback address or keeps its placeholder; nothing is cached for it.
// Requests come on Qt Quick's loader thread; the cache and the loader are
// used on the GUI thread only.
class ThumbImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char* name = "thumbs";

    struct Request {
        std::string address;  // empty: only what the cache holds
        std::string videoId;  // empty: nothing read from or stored in the cache
        bool refreshing = false;  // a live card's newer still replaces the cached one

        bool operator==(const Request&) const = default;
    };

    // The image source a card sets for a request, and back from the id the
    // provider is given.
    static QString source(const Request& request);
    [[nodiscard]] static std::optional<Request> parse(const QString& id);

    ThumbImageProvider(std::shared_ptr<TrayThumbCache> cache, PictureLoader load);

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    // Answers Qt Quick has not let go of yet. Each holds the provider (and
    // with it the cache), so a view waits for them before it goes.
    std::shared_ptr<const std::atomic<int>> unanswered() const { return unanswered_; }

    // A view going away: every request still loading, and every one to come,
    // is answered at once without a picture, so nothing waits on the network.
    void answerAllNow();

private:
    std::shared_ptr<TrayThumbCache> cache_;
    PictureLoader load_;
    std::shared_ptr<std::atomic<int>> unanswered_ = std::make_shared<std::atomic<int>>(0);
    bool closing_ = false;  // GUI thread only
};

}  // namespace telvane
