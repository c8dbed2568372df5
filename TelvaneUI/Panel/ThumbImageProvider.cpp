#include "TelvaneUI/Panel/ThumbImageProvider.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/TrayThumbCache.h"

namespace telvane {

namespace {

const QString cachedMark = QStringLiteral("cached");
const QString liveMark = QStringLiteral("live");

// Every reserved character encoded, so each part is one path segment.
QString encoded(const std::string& text) { return QString::fromLatin1(QUrl::toPercentEncoding(toQString(text))); }
std::string decoded(const QString& part) { return toStdString(QUrl::fromPercentEncoding(part.toUtf8())); }

class ThumbResponse final : public QQuickImageResponse {
public:
    explicit ThumbResponse(std::shared_ptr<std::atomic<int>> count) : count_(std::move(count)) { ++*count_; }
    ~ThumbResponse() override { --*count_; }

    void deliver(const QImage& image, const QString& error) {
        image_ = image;
        error_ = error;
        delivered_ = true;
        emit finished();
        if (orphaned_) goAfterAnswer();
    }

    // Its loader thread ended with the answer still to come (the view went
    // while the request was on its way): Qt Quick, which deletes a response
    // once answered, is gone, and the response with the provider it holds
    // would never go. It moves to the GUI thread, where the job answers it,
    // and goes itself. An answered one is already Qt Quick's to delete.
    void orphan() {
        if (delivered_) return;
        orphaned_ = true;
        moveToThread(QCoreApplication::instance()->thread());
    }
    QQuickTextureFactory* textureFactory() const override {
        return image_.isNull() ? nullptr : QQuickTextureFactory::textureFactoryForImage(image_);
    }
    QString errorString() const override { return error_; }

private:
    void goAfterAnswer() {
        // Not deleteLater: at the loop's top level (a view deleted outside
        // any event) that waits for a loop that may never run.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [this] { delete this; }, Qt::QueuedConnection);
    }

    std::shared_ptr<std::atomic<int>> count_;
    QImage image_;
    QString error_;
    // Each in the response's own thread: the loader's, then the GUI's.
    bool delivered_ = false;
    bool orphaned_ = false;
};

}  // namespace

// One request's work on the GUI thread; it answers once and goes.
class ThumbJob final : public QObject {
    Q_OBJECT

public:
    ThumbJob(ThumbImageProvider::Request request, std::weak_ptr<TrayThumbCache> cache, PictureLoader load)
        : request_(std::move(request)), cache_(std::move(cache)), load_(std::move(load)) {}

    void run(bool closing) {
        if (closing) return finish({});
        const bool cacheServes = !request_.videoId.empty() && (request_.address.empty() || !request_.refreshing);
        if (const auto cache = cache_.lock(); cache && cacheServes) {
            if (auto held = cache->image(request_.videoId)) return finish(*held);
        }
        if (request_.address.empty() || !load_) return finish({});
        load_(request_.address, this, [this](QImage image) {
            if (!image.isNull()) {
                image = TrayThumbCache::fitted(image);
                if (const auto cache = cache_.lock()) cache->storeShown(image, request_.videoId, request_.refreshing);
            }
            finish(image);
        });
    }

    // Answered without its picture; a load still running is dropped with the job.
    void finishNow() { finish({}); }

signals:
    void answered(const QImage& image, const QString& error);

private:
    void finish(const QImage& image) {
        if (done_) return;
        done_ = true;
        emit answered(image, image.isNull() ? QStringLiteral("no thumbnail at this address") : QString());
        deleteLater();
    }

    bool done_ = false;

    ThumbImageProvider::Request request_;
    std::weak_ptr<TrayThumbCache> cache_;
    PictureLoader load_;
};

QString ThumbImageProvider::source(const Request& request) {
    QString out = QStringLiteral("image://") + QLatin1String(name) + QLatin1Char('/');
    if (request.address.empty()) return out + cachedMark + QLatin1Char('/') + encoded(request.videoId);
    out += encoded(request.address);
    if (request.videoId.empty()) return out;
    out += QLatin1Char('/') + encoded(request.videoId);
    if (request.refreshing) out += QLatin1Char('/') + liveMark;
    return out;
}

std::optional<ThumbImageProvider::Request> ThumbImageProvider::parse(const QString& id) {
    const QStringList parts = id.split(QLatin1Char('/'));
    if (parts.size() == 2 && parts[0] == cachedMark) {
        Request request{"", decoded(parts[1]), false};
        if (request.videoId.empty()) return std::nullopt;
        return request;
    }
    if (parts.size() > 3 || (parts.size() == 3 && parts[2] != liveMark)) return std::nullopt;
    Request request{decoded(parts[0]), parts.size() > 1 ? decoded(parts[1]) : "", parts.size() == 3};
    if (request.address.empty()) return std::nullopt;
    return request;
}

ThumbImageProvider::ThumbImageProvider(std::shared_ptr<TrayThumbCache> cache, PictureLoader load)
    : cache_(std::move(cache)), load_(std::move(load)) {}

QQuickImageResponse* ThumbImageProvider::requestImageResponse(const QString& id, const QSize&) {
    // On Qt Quick's loader thread: the job is made here, tied to the response
    // (an answer for a response already gone is dropped) and moved to the
    // GUI thread, where the provider lives.
    auto* response = new ThumbResponse(unanswered_);
    // Emitted in that thread as it ends, after its event loop.
    QObject::connect(
        QThread::currentThread(), &QThread::finished, response, [response] { response->orphan(); },
        Qt::DirectConnection);
    const auto request = parse(id);
    if (!request) {
        QMetaObject::invokeMethod(
            response, [response] { response->deliver({}, QStringLiteral("not a thumbnail")); }, Qt::QueuedConnection);
        return response;
    }
    auto* job = new ThumbJob(*request, cache_, load_);
    QObject::connect(job, &ThumbJob::answered, response, &ThumbResponse::deliver);
    job->moveToThread(thread());
    QPointer<ThumbImageProvider> owner(this);
    // Held by the call until it runs, so a call the event loop never gets to
    // takes the job with it.
    auto held = std::make_shared<std::unique_ptr<ThumbJob>>(job);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [held, owner] {
            ThumbJob* work = held->release();
            // Owned by the provider from now on, so a load never answered goes with it.
            if (!owner) {
                delete work;
                return;
            }
            work->setParent(owner);
            work->run(owner->closing_);
        },
        Qt::QueuedConnection);
    return response;
}

void ThumbImageProvider::answerAllNow() {
    closing_ = true;
    for (ThumbJob* job : findChildren<ThumbJob*>(Qt::FindDirectChildrenOnly)) job->finishNow();
}

}  // namespace telvane

#include "ThumbImageProvider.moc"
