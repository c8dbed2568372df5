#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QThreadPool>

#include "TelvaneCore/Promo/PromoSiteOrigin.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The banner's art: fetched over HTTPS within the art caps, decoded off the
// GUI thread into a thumbnail at most 128 pixels on its longer side, the
// last 32 kept in memory (by age of first storing, not by use) and a failure
// remembered for an hour. Art is never written to disk. The tables belong to
// the GUI thread; the fetch and the decode run on a small pool of its own.
class PromoArtLoader : public QObject {
    Q_OBJECT

public:
    static constexpr double failureHold = 3600;
    static constexpr std::size_t capacity = 32;
    static constexpr int thumbnailSide = 128;
    static constexpr double requestTimeout = 15;

    // Fetches an art address; nothing on any failure (no answer, a status
    // other than 200, a body over the art cap). Blocking; off the GUI thread.
    using Fetch = std::function<std::optional<std::string>(const std::string& key, std::stop_token stop)>;
    // Over the process's shared session, with the maker's site at `origin`.
    static Fetch sessionFetch(std::string origin = std::string(PromoSiteOrigin::standard));

    explicit PromoArtLoader(
        Fetch fetch, std::function<Date()> clock = [] { return Date::now(); }, QObject* parent = nullptr);
    // Loads still running are cancelled and waited for.
    ~PromoArtLoader() override;

    // The key of an art address: the address itself when it passes the art
    // allow-list; none means never fetched and never shown.
    [[nodiscard]] static std::optional<std::string> key(const std::string& url);

    // The image in memory for the address, without loading; null when none.
    QImage cached(const std::string& url) const;

    // Hands the art (a null image when there is none) to `done` on the GUI
    // thread. A load whose `context` went away while fetching is dropped:
    // `done` is not called and no failure is marked.
    void load(const std::string& url, QObject* context, std::function<void(QImage)> done);

    // Loads each address not yet in memory, one after another, until
    // `context` goes; then `done`.
    void warm(std::vector<std::string> urls, QObject* context, std::function<void()> done = {});

    void store(QImage image, const std::string& key);

    const std::deque<std::string>& order() const { return order_; }
    bool failedRecently(const std::string& key) const;

    // Bytes to a thumbnail: null unless the body is 1 byte to 1 MiB and the
    // header's size is 1 to 4096 pixels a side; upright as the file's
    // orientation says. Any thread.
    static QImage decode(const QByteArray& bytes);

signals:
    // Art was stored under a key: views that show it can take it.
    void stored(const QString& key);

private:
    void fetched(const std::string& key, std::optional<std::string> bytes, std::function<void(QImage)> done);
    void decoded(const std::string& key, QImage image, std::function<void(QImage)> done);
    void fail(const std::string& key);

    Fetch fetch_;
    std::function<Date()> clock_;
    std::map<std::string, QImage> images_;
    std::deque<std::string> order_;
    std::map<std::string, Date> failures_;
    std::stop_source stop_;
    QThreadPool pool_;
};

}  // namespace telvane
