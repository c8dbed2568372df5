#include "TelvaneUI/Panel/PanelHost.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickWidget>
#include <QQuickWindow>

#include <mutex>

#include "TelvaneCore/Shell/TrayHosting.h"
#include "TelvaneUI/Panel/MarqueeLine.h"
#include "TelvaneUI/Panel/PanelShadow.h"
#include "TelvaneUI/Panel/PopoverModel.h"
#include "TelvaneUI/Panel/RoundPicture.h"
#include "TelvaneUI/Panel/ThumbImageProvider.h"
#include "TelvaneUI/Tray/TrayThumbCache.h"

namespace telvane {

void PanelHost::useSoftwareRenderer() {
    // Later calls would only be refused with a warning.
    static std::once_flag once;
    std::call_once(once, [] { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); });
}

PanelHost::PanelHost(AppModel& model, std::function<Date()> clock, Pictures pictures, QWidget* parent)
    : thumbs_(std::move(pictures.cache)) {
    useSoftwareRenderer();
    PanelShadow::registerType();
    MarqueeLine::registerType();
    RoundPicture::registerType();
    // A cache of the host's own is filled by the cards alone: it never warms.
    if (!thumbs_) thumbs_ = std::make_shared<TrayThumbCache>(nullptr, clock);
    widget_ = new QQuickWidget(parent);
    auto* provider = new ThumbImageProvider(thumbs_, std::move(pictures.load));
    unansweredThumbs_ = provider->unanswered();
    widget_->engine()->addImageProvider(QString::fromLatin1(ThumbImageProvider::name), provider);
    widget_->setResizeMode(QQuickWidget::SizeRootObjectToView);
    widget_->setClearColor(Qt::transparent);
    widget_->setAttribute(Qt::WA_AlwaysStackOnTop);
    popover_ = new PopoverModel(model, std::move(clock), widget_);
    popover_->holdsThumbnail = [cache = std::weak_ptr<TrayThumbCache>(thumbs_)](const std::string& id) {
        const auto held = cache.lock();
        return held && held->holds(id);
    };
    widget_->rootContext()->setContextProperty(QStringLiteral("popover"), popover_);
    widget_->setMinimumWidth(static_cast<int>(TrayHosting::panelWidth));
    widget_->setSource(QUrl(QStringLiteral("qrc:/panel/PopoverView.qml")));
}

PanelHost::~PanelHost() {
    if (!widget_) return;
    // Thumbnails still loading are answered first: Qt Quick's loader would
    // otherwise drop their answers, and the provider and cache with them.
    const QDeadlineTimer deadline(std::chrono::seconds(1));
    while (*unansweredThumbs_ > 0 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The software renderer frees the textures of released pictures at its
    // next frame: the scene goes first and one more frame is drawn, or they
    // would outlive the view.
    widget_->setSource({});
    if (widget_->isVisible()) (void)widget_->grabFramebuffer();
    if (widget_->parent() == nullptr) delete widget_.data();
}

QString PanelHost::errors() const {
    QString text;
    if (!widget_) return text;
    for (const QQmlError& error : widget_->errors()) text += error.toString() + QLatin1Char('\n');
    return text;
}

}  // namespace telvane
