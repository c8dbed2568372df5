/*
 * Paints a player's buffering cover from the look that PipBufferingCovers publishes: an optional
 * still, a black sheet, and a card that is the plain bars pill, the resume card or the swap card
 * with "Loading" and a title. Each time the machine changes, applyLook runs. It starts fades of
 * the panel and still opacities toward the new look, starts or stops the endless bounce animation,
 * places the widget again and sets its visibility. paintEvent only reads those opacities, the
 * bounce phase and the look, so pinning the phase or finishing fades gives a steady frame.
 */
#include "TelvaneUI/Player/BufferingOverlay.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "TelvaneUI/Support/QtGeometry.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// The theme's shared opaque dark colour, under the card's 0.92.
QColor bufferingCharcoal() { return QColor::fromRgbF(0.09f, 0.07f, 0.055f, 0.92f); }
constexpr double bounceSeconds = PipBuffering::periodSeconds;

QFont bufferingFont(double pointSize, QFont::Weight weight) {
    QFont font;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pointSize))));
    font.setWeight(weight);
    return font;
}

// How many lines the title takes at a size and a width, as the card wraps it.
int bufferingTitleLines(const QString& title, double pointSize, double width) {
    // An empty title, or a width that is zero, negative or NaN, takes no lines. A non-positive
    // line spacing counts as one line.
    if (title.isEmpty() || !(width > 0)) return 0;
    const QFontMetricsF metrics(bufferingFont(pointSize, QFont::DemiBold));
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, title);
    const double line = metrics.lineSpacing();
    if (!(line > 0)) return 1;
    // The wrapped block's height is divided by one line's spacing and rounded, with at least one
    // line; a block 2.9 spacings tall counts as three lines.
    return std::max(1, static_cast<int>(std::lround(bounds.height() / line)));
}

// One bar's height at `seconds` into its bounce: 10 → 28 → 10, eased.
double bufferingBarHeight(double seconds) {
    // t is the fraction of the period. fmod keeps the sign of a negative phase, so adding 1 folds
    // it into [0, 1).
    double t = std::fmod(seconds, bounceSeconds) / bounceSeconds;
    if (t < 0) t += 1;
    const double half = t < 0.5 ? t * 2 : (1 - t) * 2;
    // half rises 0 to 1 over the first half period and falls back over the second; smoothstep
    // eases it. At t = 0.25, half is 0.5 and eased is 0.5, so the height lies midway between min
    // and max.
    const double eased = half * half * (3 - 2 * half);
    return PipBuffering::minBarHeight + (PipBuffering::maxBarHeight - PipBuffering::minBarHeight) * eased;
}

}  // namespace

BufferingOverlay::BufferingOverlay(PipScheduler& scheduler, QWidget* parent) : QWidget(parent), covers_(scheduler) {
    setObjectName(QStringLiteral("player.buffering"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The bounce runs its value from 0 to one period and loops forever. Each step stores the phase
    // in seconds and repaints; the bars read it through bufferingBarHeight.
    bounce_ = new QVariantAnimation(this);
    bounce_->setStartValue(0.0);
    bounce_->setEndValue(bounceSeconds);
    bounce_->setDuration(static_cast<int>(bounceSeconds * 1000));
    bounce_->setLoopCount(-1);
    connect(bounce_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        bouncePhase_ = v.toDouble();
        update();
    });
    covers_.changed = [this] { applyLook(); };
    // The overlay starts hidden; applyLook shows it once a look has a panel opacity above zero.
    hide();
}

// The machine is torn down here, in the body, while the overlay's members and QWidget base still
// exist.
BufferingOverlay::~BufferingOverlay() { covers_.tearDown(); }

void BufferingOverlay::place(const QRect& pictureArea) {
    area_ = pictureArea;
    const Rect frame = covers_.frame({static_cast<double>(area_.width()), static_cast<double>(area_.height())});
    // The machine's frame for the area's size goes through flippedIn against the area's height, is
    // then moved by the area's top-left into the parent's coordinates, and becomes the widget's
    // geometry.
    setGeometry(flippedIn(frame, area_.height()).translated(area_.topLeft()).toRect());
    update();
}

void BufferingOverlay::setStill(const std::string& url, QImage still) {
    // Null images are dropped, as are stills for a URL other than the one the machine now waits
    // for, so a late load for an earlier cover never shows.
    if (still.isNull() || covers_.stillURL() != url) return;
    still_ = std::move(still);
    covers_.stillReady(url);
}

void BufferingOverlay::setBouncePhase(double seconds) {
    // Stopping the loop pins the bars at exactly this phase; applyLook starts the loop again only
    // when it finds it not running.
    bounce_->stop();
    bouncePhase_ = seconds;
    update();
}

void BufferingOverlay::finishFades() {
    const auto& look = covers_.look();
    // A duration of zero makes animate jump each value to its target, so visibility can be settled
    // right away from the final panel opacity.
    animate(panelFade_, panelOpacity_, look.panelOpacity, 0);
    animate(stillFade_, stillOpacity_, look.stillOpacity, 0);
    setVisible(panelOpacity_ > 0);
    update();
}

void BufferingOverlay::animate(QVariantAnimation*& animation, double& value, double target, double seconds) {
    // Each value has at most one fade: the previous one is stopped and scheduled for deletion
    // before anything else happens.
    if (animation) {
        animation->stop();
        animation->deleteLater();
        animation = nullptr;
    }
    // With no duration, or with the value already at the target, the value is set directly and no
    // animation is made.
    if (seconds <= 0 || value == target) {
        value = target;
        return;
    }
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(value);
    fade->setEndValue(target);
    fade->setDuration(static_cast<int>(std::lround(seconds * 1000)));
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    // value refers to a member, so each step writes panelOpacity_ or stillOpacity_ itself. Every
    // step also hides the widget once the panel reaches zero.
    connect(fade, &QVariantAnimation::valueChanged, this, [this, &value](const QVariant& v) {
        value = v.toDouble();
        setVisible(panelOpacity_ > 0);
        update();
    });
    animation = fade;
    fade->start();
}

void BufferingOverlay::applyLook() {
    const auto& look = covers_.look();
    animate(panelFade_, panelOpacity_, look.panelOpacity, look.panelSeconds);
    animate(stillFade_, stillOpacity_, look.stillOpacity, look.stillSeconds);
    // The image is dropped as soon as the look stops showing a still; a later still has to come
    // through setStill again.
    if (!look.stillOnScreen) still_ = QImage();
    if (look.bouncing && bounce_->state() != QAbstractAnimation::Running) bounce_->start();
    if (!look.bouncing) bounce_->stop();
    // area_ stays null until place has been called, so before that the geometry is left alone.
    if (!area_.isNull()) place(area_);
    // The target counts as well as the current value, so a panel fading in from zero is shown at
    // once. A fade-out keeps the widget up until its steps bring panelOpacity_ to zero.
    setVisible(panelOpacity_ > 0 || look.panelOpacity > 0);
    update();
}

void BufferingOverlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (onShownChanged) onShownChanged(true);
}

void BufferingOverlay::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (onShownChanged) onShownChanged(false);
}

void BufferingOverlay::paintEvent(QPaintEvent*) {
    const auto& look = covers_.look();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything is drawn at the panel's opacity. setOpacity sets an absolute value, so the still
    // gets the product of both opacities inside save and restore.
    painter.setOpacity(panelOpacity_);
    if (look.stillOnScreen && !still_.isNull()) {
        painter.save();
        painter.setOpacity(panelOpacity_ * stillOpacity_);
        painter.drawImage(rect(), still_);
        painter.restore();
    }
    if (look.sheetOpacity > 0) painter.fillRect(rect(), QColor::fromRgbF(0, 0, 0, static_cast<float>(look.sheetOpacity)));
    if (look.cardVisible) paintCard(painter);
}

void BufferingOverlay::paintCard(QPainter& painter) {
    const auto& look = covers_.look();
    const Size size{static_cast<double>(width()), static_cast<double>(height())};
    QRectF card(rect());
    double radius = PipBuffering::cornerRadius;
    double padding = PipBuffering::pillPadding;
    QRectF loadingBox;
    QRectF titleBox;
    double loadingSize = 0;
    double titleSize = 0;
    bool truncates = false;
    const QString title = toQString(look.title);
    // Any other cover keeps the defaults: the card fills the widget with cornerRadius and
    // pillPadding, and the loading and title boxes stay empty, so only the bars can draw.
    if (look.cover == PipBufferingCovers::Cover::resume) {
        const PipBuffering::ResumeCard resume(size);
        // The card is flipped against the widget's height, while its label is flipped against the
        // card's own height. That matches the painter being moved to the card's top-left below.
        card = flippedIn(resume.frame(), size.height);
        radius = PipBuffering::resumeCardCornerRadius;
        loadingSize = resume.pointSize;
        loadingBox = flippedIn(resume.labelFrame(), resume.size.height);
    } else if (look.cover == PipBufferingCovers::Cover::swap) {
        const auto fit = PipBuffering::swapFit(
            size, [&](double point, double w) { return bufferingTitleLines(title, point, w); });
        card = flippedIn(fit.card.frame(), size.height);
        radius = PipBuffering::swapCardCornerRadius;
        padding = fit.card.padding;
        loadingSize = fit.card.loadingPointSize;
        titleSize = fit.card.titlePointSize;
        truncates = fit.truncates;
        loadingBox = flippedIn(fit.card.loadingFrame(), fit.card.size.height);
        titleBox = flippedIn(fit.card.titleFrame(), fit.card.size.height);
    }
    painter.save();
    painter.translate(card.topLeft());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), card.size()), radius, radius);
    painter.fillPath(shape, bufferingCharcoal());
    if (look.barsVisible) {
        const Size cardSize{card.width(), card.height()};
        for (int i = 0; i < PipBuffering::barCount; ++i) {
            const Rect base = PipBuffering::barFrame(i, cardSize, padding);
            // Each bar's phase is shifted by barDelay(i), so the bars bounce out of step with one
            // another.
            const double h = bufferingBarHeight(bouncePhase_ + PipBuffering::barDelay(i));
            // Bars grow upwards from their base line.
            const QRectF bar(base.x, card.height() - base.y - h, base.width, h);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.9f));
            // A corner radius of half the width gives each bar round ends.
            painter.drawRoundedRect(bar, base.width / 2, base.width / 2);
        }
    }
    if (look.loadingVisible && !loadingBox.isEmpty()) {
        painter.setFont(bufferingFont(loadingSize, QFont::Medium));
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.7f));
        painter.drawText(loadingBox, Qt::AlignCenter, toQString(look.loadingText));
    }
    if (look.titleVisible && !titleBox.isEmpty()) {
        const QFont font = bufferingFont(titleSize, QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.95f));
        const QString shown =
            truncates ? QFontMetricsF(font).elidedText(title, Qt::ElideRight, titleBox.width()) : title;
        painter.drawText(titleBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, shown);
    }
    painter.restore();
}

}  // namespace telvane
