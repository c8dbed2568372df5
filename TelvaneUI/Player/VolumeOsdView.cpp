/*
 * Volume readout laid over a whole player window, with a mute badge in its corner. apply takes a
 * PipVolumeOsd::View: it sets the badge's visibility and the text, lays them out, and either hides
 * at once or fades the opacity effect toward the view's alpha. The view follows the window's size
 * through an event filter. The label's font is sized from how wide the text measures. Badge clicks
 * and the end of a fade to zero reach the owner through onUnmute and onFadedOut.
 */
#include "TelvaneUI/Player/VolumeOsdView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Player/PipChromeBar.h"
#include "TelvaneCore/Player/PipVolume.h"
#include "TelvaneUI/Player/PipOverlayButton.h"
#include "TelvaneUI/Support/OpacityFade.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

constexpr double chromeHeight = 36;
constexpr auto muteHelp = "Muted — click to restore volume";

// Each field is rounded to the nearest int, halves away from zero.
QRect qtRect(const Rect& r) {
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
            static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height))};
}

}  // namespace

VolumeOsdView::VolumeOsdView(QWidget& window) : QWidget(&window) {
    setObjectName(QStringLiteral("player.volumeOsd"));
    // In Qt this attribute also keeps mouse events from the view's children, so the badge is made
    // a child of the window, where it can still be clicked.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    label_ = new QLabel(this);
    label_->setAlignment(Qt::AlignCenter);
    label_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    opacity_ = new QGraphicsOpacityEffect(this);
    // The view starts invisible and hidden; apply is what shows it.
    opacity_->setOpacity(0);
    setGraphicsEffect(opacity_);
    fade_ = new OpacityFade(opacity_, this);
    connect(fade_, &QAbstractAnimation::finished, this, [this] {
        // Only a fade that ended at zero calls onFadedOut; one that ends at a visible alpha does
        // not.
        if (opacity_->opacity() == 0 && onFadedOut) onFadedOut();
    });
    hide();

    muteBadge_ = new PipOverlayButton(&window);
    muteBadge_->setObjectName(QStringLiteral("player.muteBadge"));
    muteBadge_->setSymbol("speaker.slash.fill");
    muteBadge_->setToolTip(QString::fromUtf8(muteHelp));
    muteBadge_->setAccessibleName(QString::fromUtf8(muteHelp));
    muteBadge_->hide();
    connect(muteBadge_, &QToolButton::clicked, this, [this] {
        if (onUnmute) onUnmute();
    });
    // From here on, every resize of the window lays the view out again.
    window.installEventFilter(this);
    layOut();
}

void VolumeOsdView::apply(const PipVolumeOsd::View& view) {
    muteBadge_->setVisible(view.muteBadgeShown);
    if (view.muteBadgeShown) muteBadge_->raise();
    label_->setText(toQString(view.text));
    // The count is taken from the QString, so it is in UTF-16 units.
    characters_ = static_cast<int>(label_->text().size());
    layOut();
    if (view.shown) {
        show();
        raise();
    } else {
        fade_->stop();
        opacity_->setOpacity(0);
        hide();
        return;
    }
    // When a fade toward the same alpha is already running, it is left alone, so repeated applies
    // do not restart it.
    if (fade_->endValue().toDouble() == view.alpha && fade_->state() == QAbstractAnimation::Running) return;
    fade_->stop();
    // fadeSeconds 0.25 becomes 250 ms.
    fade_->setDuration(static_cast<int>(std::lround(view.fadeSeconds * 1000)));
    // Starting from the current opacity lets a reversed fade continue from where it is.
    fade_->setStartValue(opacity_->opacity());
    fade_->setEndValue(view.alpha);
    fade_->start();
}

bool VolumeOsdView::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes of the parent window trigger a layout; every event is still passed on.
    if (watched == parent() && event->type() == QEvent::Resize) layOut();
    return QWidget::eventFilter(watched, event);
}

void VolumeOsdView::layOut() {
    const QWidget* window = parentWidget();
    setGeometry(window->rect());
    const Size bounds{static_cast<double>(width()), static_cast<double>(height())};
    // Sized in pixels, the points of the window's frame, from what the font draws.
    QFont font = label_->font();
    font.setWeight(QFont::Black);
    font.setStyleHint(QFont::Monospace);
    // Text measured at 100 px: an advance of 120 gives 1.2 px of width per pixel of font size,
    // which labelStyle uses to pick a size.
    constexpr int measuredAt = 100;
    font.setPixelSize(measuredAt);
    const double perPoint = QFontMetricsF(font).horizontalAdvance(label_->text()) / measuredAt;
    const auto style = PipVolumeOsd::labelStyle(bounds, characters_, perPoint, PipVolumeOsd::chromeBottom);
    // The chosen size is floored, and never less than 1 px.
    font.setPixelSize(std::max(1, static_cast<int>(std::floor(style.fontPoints))));
    label_->setFont(font);
    label_->setGeometry(qtRect(style.frame));
    // The badge's frame is written y up; flip it into the window.
    const Rect badge = PipVolume::muteBadgeFrame(bounds, chromeHeight);
    // Flip example: a 300-high window with the badge at y 10, 24 high, puts its top at 300 - 10 -
    // 24 = 266.
    muteBadge_->setGeometry(qtRect(Rect{badge.x, bounds.height - badge.y - badge.height, badge.width, badge.height}));
}

void VolumeOsdView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, static_cast<float>(PipVolume::osdScrimOpacity)));
}

}  // namespace telvane
