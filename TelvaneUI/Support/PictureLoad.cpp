/*
 * Fetches a picture on a pool thread and decodes it there, then hands the QImage to `done` on the
 * GUI thread through a queued call on the application object. A failed fetch or a failed decode
 * leaves the image null.
 */
#include "TelvaneUI/Support/PictureLoad.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include "TelvaneCore/Catalog/CatalogTransport.h"

namespace telvane {

void loadPicture(const CatalogTransport& transport, const std::string& url, QThreadPool& pool, std::stop_token stop,
                 QObject* context, std::function<void(QImage)> done) {
    QPointer<QObject> receiver(context);
    // The media address is resolved on the calling thread, before the task is queued; the
    // transport is captured by copy.
    pool.start([transport, address = transport.mediaURL(url), stop = std::move(stop), receiver,
                done = std::move(done)]() mutable {
        QImage image;
        if (const auto bytes = transport.get(address, CatalogTransport::pageTimeout, stop)) {
            // fromRawData does not copy, which holds here only because `bytes` lives until the
            // decode has finished.
            image.loadFromData(QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())));
        }
        // An answer that comes while the application is being torn down finds nobody.
        QCoreApplication* application = QCoreApplication::instance();
        if (application == nullptr) return;
        QMetaObject::invokeMethod(
            application,
            [receiver, done = std::move(done), image = std::move(image)]() mutable {
                // The QPointer turns null once `context` is destroyed, and then the callback is
                // skipped.
                if (receiver) done(std::move(image));
            },
            Qt::QueuedConnection);
    });
}

}  // namespace telvane
