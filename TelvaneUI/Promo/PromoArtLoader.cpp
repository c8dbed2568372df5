/*
 * Loads promotional art by URL into a small in-memory cache of thumbnails. Each URL maps to a key
 * through PromoFeed::artURL; the key indexes images_, failures_ and the insertion order in order_.
 * load fetches bytes on the two-thread pool, then hops to the GUI thread. fetched sends the bytes
 * back to the pool for decoding, and decoded returns to the GUI thread to store or mark the
 * failure. The maps are touched only from calls that run on the GUI thread, through backOnMain.
 * The destructor requests a stop and waits for the pool before members go away.
 */
#include "TelvaneUI/Promo/PromoArtLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QBuffer>
#include <QImageReader>
#include <QMetaObject>
#include <QPointer>

#include "TelvaneCore/Catalog/URLSession.h"
#include "TelvaneCore/Promo/ImageDownscale.h"
#include "TelvaneCore/Promo/PromoFeed.h"

namespace telvane {

namespace {

// Large art is first decoded at about this size (JPEG scales while it
// decodes), so a 4096-pixel image never takes its full memory.
constexpr int firstDecodeSide = 512;

// Converts to RGBA8888 and copies width × 4 bytes per row into a tightly packed buffer, e.g. 3 × 2
// pixels gives 24 bytes.
RGBAImage rgbaOf(const QImage& image) {
    const QImage source = image.convertToFormat(QImage::Format_RGBA8888);
    RGBAImage out{source.width(), source.height(), {}};
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const std::size_t row = static_cast<std::size_t>(out.width) * 4;
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * row, source.constScanLine(y), row);
    return out;
}

// The reverse copy, row by row into the QImage's scan lines.
QImage qimageOf(const RGBAImage& image) {
    QImage out(image.width, image.height, QImage::Format_RGBA8888);
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(out.scanLine(y), image.pixels.data() + static_cast<std::size_t>(y) * row, row);
    return out;
}

// Posts `work` to the GUI thread while `receiver` lives.
template <class Work>
void backOnMain(QPointer<PromoArtLoader> receiver, Work work) {
    // Checked before posting and again when the posted call runs, since the loader can be
    // destroyed in between.
    if (!receiver) return;
    QMetaObject::invokeMethod(
        receiver.data(),
        [receiver, work = std::move(work)]() mutable {
            if (receiver) work(*receiver);
        },
        Qt::QueuedConnection);
}

}  // namespace

// The returned function runs on a pool thread and builds the request from the key and the origin.
PromoArtLoader::Fetch PromoArtLoader::sessionFetch(std::string origin) {
    return [origin = std::move(origin)](const std::string& key, std::stop_token stop) -> std::optional<std::string> {
        URLRequest request;
        request.url = PromoSiteOrigin::address(key, origin);
        request.timeoutSeconds = requestTimeout;
        // A redirect stays on the art hosts (or the stand-in the address went to).
        const auto first = URLTarget::of(request.url);
        // The first target's key is empty when the address does not parse. A redirect may go back
        // to that same target, or to an https art host.
        const std::string standIn = first ? first->key() : std::string();
        const RedirectRule redirects = RedirectRule::onlyTo([standIn](const URLTarget& to) {
            return to.key() == standIn || (to.scheme == "https" && PromoFeed::artHosts().contains(to.host));
        });
        auto response = URLSession::shared()->load(request, std::move(stop), PromoFeed::artByteCap, redirects);
        // A non-200 status, a missing response or a body declared or received over the cap all
        // count as a failed fetch.
        if (!response || response->statusCode != 200) return std::nullopt;
        if (response->declaredOverLimit || response->receivedOverLimit) return std::nullopt;
        // cappedBody pulls the body through this callback: the first call hands over the whole
        // body, and every later call returns an empty string. A missing declared length is passed
        // as −1.
        bool delivered = false;
        auto body = PromoFeed::cappedBody(
            [&]() -> std::expected<std::string, PromoFeed::BodyError> {
                if (delivered) return std::string();
                delivered = true;
                return std::move(response->body);
            },
            response->declaredLength.value_or(-1), PromoFeed::artByteCap);
        if (!body) return std::nullopt;
        return std::move(*body);
    };
}

PromoArtLoader::PromoArtLoader(Fetch fetch, std::function<Date()> clock, QObject* parent)
    : QObject(parent), fetch_(std::move(fetch)), clock_(std::move(clock)) {
    // At most two fetches or decodes run at once.
    pool_.setMaxThreadCount(2);
}

PromoArtLoader::~PromoArtLoader() {
    // Fetches holding the token can end early; waitForDone blocks until every pool task returns.
    stop_.request_stop();
    pool_.waitForDone();
}

// A URL with no key is rejected by load and cached, and never fetched.
std::optional<std::string> PromoArtLoader::key(const std::string& url) { return PromoFeed::artURL(url); }

// Only looks in the cache; a miss gives a null QImage without fetching.
QImage PromoArtLoader::cached(const std::string& url) const {
    const auto k = key(url);
    if (!k) return {};
    const auto it = images_.find(*k);
    return it == images_.end() ? QImage() : it->second;
}

bool PromoArtLoader::failedRecently(const std::string& key) const {
    const auto it = failures_.find(key);
    // A failure blocks new fetches of that key until failureHold has passed on the injected clock.
    return it != failures_.end() && clock_() - it->second < failureHold;
}

// A bad URL, a cache hit, a recent failure or the absence of a fetch function calls done before
// load returns. Otherwise done runs later on the GUI thread, and only while context lives.
void PromoArtLoader::load(const std::string& url, QObject* context, std::function<void(QImage)> done) {
    const auto k = key(url);
    if (!k) return done(QImage());
    if (const auto it = images_.find(*k); it != images_.end()) return done(it->second);
    if (failedRecently(*k) || !fetch_) return done(QImage());
    QPointer<PromoArtLoader> self(this);
    QPointer<QObject> receiver(context);
    // The fetch function and stop token are copied into the task so the pool thread does not read
    // loader members.
    pool_.start([self, receiver, key = *k, fetch = fetch_, stop = stop_.get_token(), done = std::move(done)]() mutable {
        auto bytes = fetch(key, stop);
        backOnMain(self,
                   [receiver, key, bytes = std::move(bytes), done = std::move(done)](PromoArtLoader& loader) mutable {
                       // Cancelled while fetching: the bytes are dropped and nothing is marked.
                       if (!receiver) return;
                       loader.fetched(key, std::move(bytes), [receiver, done = std::move(done)](QImage image) {
                           // A decode already under way finishes and is stored; only the hand-over needs the view.
                           if (receiver) done(std::move(image));
                       });
                   });
    });
}

// Runs on the GUI thread; no bytes marks the key failed.
void PromoArtLoader::fetched(const std::string& key, std::optional<std::string> bytes,
                             std::function<void(QImage)> done) {
    if (!bytes) {
        fail(key);
        return done(QImage());
    }
    QPointer<PromoArtLoader> self(this);
    pool_.start([self, key, bytes = std::move(*bytes), done = std::move(done)]() mutable {
        QImage image = decode(QByteArray::fromStdString(bytes));
        backOnMain(self, [key, image = std::move(image), done = std::move(done)](PromoArtLoader& loader) mutable {
            loader.decoded(key, std::move(image), std::move(done));
        });
    });
}

// A null image from decode marks the key failed; a good one clears any earlier failure before it
// is stored.
void PromoArtLoader::decoded(const std::string& key, QImage image, std::function<void(QImage)> done) {
    if (image.isNull()) {
        fail(key);
        return done(QImage());
    }
    failures_.erase(key);
    store(image, key);
    done(std::move(image));
}

void PromoArtLoader::fail(const std::string& key) { failures_[key] = clock_(); }

// Eviction follows first insertion, and replacing a cached key keeps its place. With capacity 3
// holding a, b, c, storing d evicts a.
void PromoArtLoader::store(QImage image, const std::string& key) {
    const bool known = images_.contains(key);
    images_[key] = std::move(image);
    if (!known) order_.push_back(key);
    while (order_.size() > capacity) {
        images_.erase(order_.front());
        order_.pop_front();
    }
    emit stored(QString::fromStdString(key));
}

// Loads one URL at a time, skipping invalid and already cached ones. Each completion, failed or
// not, continues with the rest. done runs once at the end, or as soon as the context is gone.
void PromoArtLoader::warm(std::vector<std::string> urls, QObject* context, std::function<void()> done) {
    QPointer<QObject> receiver(context);
    const auto next = std::find_if(urls.begin(), urls.end(), [this](const std::string& url) {
        const auto k = key(url);
        return k && !images_.contains(*k);
    });
    if (!receiver || next == urls.end()) {
        if (done) done();
        return;
    }
    const std::string url = *next;
    // Drops everything up to and including the URL now being loaded.
    urls.erase(urls.begin(), next + 1);
    load(url, context, [this, urls = std::move(urls), receiver, done = std::move(done)](QImage) mutable {
        if (receiver) return warm(std::move(urls), receiver.data(), std::move(done));
        if (done) done();
    });
}

QImage PromoArtLoader::decode(const QByteArray& bytes) {
    // The byte count is checked before any parsing, and the header's dimensions before any pixel
    // decode.
    if (!PromoFeed::acceptsArt(static_cast<std::int64_t>(bytes.size()))) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    // The header's size, before any pixel is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || !PromoFeed::acceptsArt(size.width(), size.height())) return {};
    reader.setAutoTransform(true);
    const int longer = std::max(size.width(), size.height());
    if (longer > firstDecodeSide) {
        // For 4096 × 2048, k = 0.125 gives a first decode of 512 × 256.
        const double k = static_cast<double>(firstDecodeSide) / longer;
        reader.setScaledSize(
            QSize(std::max(1, static_cast<int>(size.width() * k)), std::max(1, static_cast<int>(size.height() * k))));
    }
    const QImage image = reader.read();
    if (image.isNull()) return {};
    const int side = std::max(image.width(), image.height());
    // Art already within the thumbnail side keeps its size and is only converted to RGBA8888.
    if (side <= thumbnailSide) return image.convertToFormat(QImage::Format_RGBA8888);
    // The thumbnail's longer side is 128, the other in proportion (at least 1).
    const double k = static_cast<double>(thumbnailSide) / side;
    // For 512 × 256, k = 0.25 gives 128 × 64. A square 300 × 300 takes the width branch and rounds
    // the height to 128 as well.
    const int width =
        image.width() >= image.height() ? thumbnailSide : std::max(1, static_cast<int>(std::lround(image.width() * k)));
    const int height =
        image.height() > image.width() ? thumbnailSide : std::max(1, static_cast<int>(std::lround(image.height() * k)));
    return qimageOf(ImageDownscale::resampled(rgbaOf(image), width, height));
}

}  // namespace telvane
