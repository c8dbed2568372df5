/*
 * Sends one audience request on a pool thread and hands the parsed reading back on the GUI thread.
 * The URL is first moved onto the transport's origin, the transport posts the body, and
 * AudienceFeed parses any answer. The result reaches the caller by a queued call on the
 * application object, and only while `context` still lives.
 */
#include "TelvaneUI/Support/AudienceLoad.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <string>

#include "TelvaneCore/Catalog/CatalogTransport.h"
#include "TelvaneCore/Parsing/AudienceFeed.h"
#include "TelvaneCore/Site/SiteOrigin.h"

namespace telvane {

std::string onTransportOrigin(const CatalogTransport& transport, const std::string& url) {
    const std::string_view standard = site::webOrigin;
    // The remainder after the site's web origin (its path and query) is handed to the transport's
    // siteURL to rebuild; any other URL passes unchanged.
    if (url.starts_with(standard)) return transport.siteURL(std::string_view(url).substr(standard.size()));
    return url;
}

void loadAudience(const CatalogTransport& transport, const InnertubeRequest& request, QThreadPool& pool,
                  std::stop_token stop, QObject* context, std::function<void(std::optional<AudienceReading>)> done) {
    QPointer<QObject> receiver(context);
    pool.start([transport, url = onTransportOrigin(transport, request.url), body = request.body, stop = std::move(stop),
                receiver, done = std::move(done)]() mutable {
        std::optional<AudienceReading> reading;
        if (const auto answer = transport.postJSON(url, body, stop)) reading = AudienceFeed::parse(*answer);
        QCoreApplication* application = QCoreApplication::instance();
        // With no application object there is no GUI thread to deliver to, so the reading is
        // dropped.
        if (application == nullptr) return;
        QMetaObject::invokeMethod(
            application,
            [receiver, done = std::move(done), reading = std::move(reading)]() mutable {
                if (receiver) done(std::move(reading));
            },
            Qt::QueuedConnection);
    });
}

}  // namespace telvane
