#include "TelvaneUI/Panel/PanelHost.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickWidget>
#include <QQuickWindow>

#include <mutex>

#include "TelvaneCore/Shell/TrayHosting.h"
#include "TelvaneUI/Panel/MarqueeLine.h"
#include "TelvaneUI/Panel/MutedPicture.h"
#include "TelvaneUI/Panel/PanelShadow.h"
#include "TelvaneUI/Panel/PathPicture.h"
#include "TelvaneUI/Panel/PopoverModel.h"
#include "TelvaneUI/Panel/SectionHeaderGesture.h"
#include "TelvaneUI/Panel/ThumbImageProvider.h"
#include "TelvaneUI/Support/RoundPicture.h"
#include "TelvaneUI/Support/TrayThumbCache.h"

namespace telvane {

namespace {

// Calls `shown` on each show of the object it watches.
class ShowWatch : public QObject {
public:
    ShowWatch(QObject* parent, std::function<void()> shown) : QObject(parent), shown_(std::move(shown)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) shown_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> shown_;
};

}  // namespace

void PanelHost::useSoftwareRenderer() {
    // Later calls would only be refused with a warning.
    static std::once_flag once;
    std::call_once(once, [] { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); });
}

PanelHost::PanelHost(AppModel& model, std::function<Date()> clock, Pictures pictures, QWidget* parent)
    : thumbs_(std::move(pictures.cache)) {
    useSoftwareRenderer();
    PanelShadow::registerType();
    MutedPicture::registerType();
    PathPicture::registerType();
    MarqueeLine::registerType();
    RoundPicture::registerType();
    SectionHeaderGesture::registerType();
    // A cache of the host's own is filled by the cards alone: it never warms.
    if (!thumbs_) thumbs_ = std::make_shared<TrayThumbCache>(nullptr, clock);
    load_ = std::move(pictures.load);
    widget_ = new QQuickWidget(parent);
    widget_->setResizeMode(QQuickWidget::SizeRootObjectToView);
    widget_->setClearColor(Qt::transparent);
    widget_->setAttribute(Qt::WA_AlwaysStackOnTop);
    popover_ = new PopoverModel(model, std::move(clock), widget_);
    popover_->holdsThumbnail = [cache = std::weak_ptr<TrayThumbCache>(thumbs_)](const std::string& id) {
        const auto held = cache.lock();
        return held && held->holds(id);
    };
    widget_->setMinimumWidth(static_cast<int>(TrayHosting::panelWidth));
    // The QML engine and root are built when the panel first shows: a tray
    // app that is never opened pays neither their start-up time nor their memory.
    showWatch_ = new ShowWatch(widget_, [this] { load(); });
    widget_->installEventFilter(showWatch_);
}

void PanelHost::load() {
    if (!widget_ || loaded_) return;
    loaded_ = true;
    auto* provider = new ThumbImageProvider(thumbs_, std::move(load_));
    thumbProvider_ = provider;
    unansweredThumbs_ = provider->unanswered();
    widget_->engine()->addImageProvider(QString::fromLatin1(ThumbImageProvider::name), provider);
    widget_->rootContext()->setContextProperty(QStringLiteral("popover"), popover_);
    popover_->setViewLoaded();
    widget_->setSource(QUrl(QStringLiteral("qrc:/panel/PopoverView.qml")));
}

PanelHost::~PanelHost() {
    if (!widget_) return;
    delete showWatch_.data();  // the view may outlive the host
    // Thumbnails still loading are answered at once, without their pictures:
    // Qt Quick's loader would otherwise drop the answers, and the provider and
    // cache with them. Only the loader's hand-back is waited for.
    if (thumbProvider_) thumbProvider_->answerAllNow();
    const auto handBack = [this] {
        const QDeadlineTimer deadline(std::chrono::seconds(5));
        while (unansweredThumbs_ && *unansweredThumbs_ > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    handBack();
    // The software renderer frees the textures of released pictures at its
    // next frame: the scene goes first and one more frame is drawn, also for
    // a hidden panel (as at quit), or they would outlive the view.
    if (loaded_) {
        widget_->setSource({});
        (void)widget_->grabFramebuffer();
        handBack();  // what that last frame asked for
    }
    if (widget_->parent() == nullptr) {
        delete widget_.data();
        handBack();  // a request on its way as the loader's thread ended
    }
}

QString PanelHost::errors() {
    QString text;
    if (!widget_) return text;
    load();
    for (const QQmlError& error : widget_->errors()) text += error.toString() + QLatin1Char('\n');
    return text;
}

}  // namespace telvane
