/*
 * Keeps a row of up to three pill views in step with a ShelfStripModel, one slot per pill kind.
 * sync runs once from the constructor and again on every changed signal. It creates, updates or
 * removes each slot's view, refreshes the stats tooltip and the clock's click, then calls
 * layoutPills. layoutPills places stats at the left and the clock at the right at their hinted
 * widths, with the ticker in between. Views come and go through opacity fades, and the remaining
 * views slide only when a slot appeared or vanished.
 */
#include "TelvaneUI/Plugins/ShelfStripView.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Player/ShelfLayout.h"
#include "TelvaneCore/Plugins/ShelfPillStyle.h"
#include "TelvaneUI/Plugins/ShelfPillView.h"
#include "TelvaneUI/Plugins/ShelfStripModel.h"
#include "TelvaneUI/Support/OpacityFade.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/ReduceMotion.h"

namespace telvane {

namespace {

// One duration shared by the fades and the slides, so they finish together.
int stripMilliseconds() { return static_cast<int>(std::lround(ShelfLayout::shelfFadeSeconds * 1000)); }

// The kind's numeric value indexes the three-slot arrays.
std::size_t slotOf(ShelfPill::Kind kind) { return static_cast<std::size_t>(kind); }

// On finish the effect is removed (setGraphicsEffect deletes the old one) and done runs. The view
// is the connection's context, so nothing runs for a view already gone.
void fadeView(QWidget& view, double from, double to, const std::function<void()>& done) {
    auto* effect = new QGraphicsOpacityEffect(&view);
    effect->setOpacity(from);
    view.setGraphicsEffect(effect);
    auto* animation = new OpacityFade(effect, &view);
    animation->setDuration(stripMilliseconds());
    animation->setEndValue(to);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    QObject::connect(animation, &QAbstractAnimation::finished, &view, [&view, done] {
        view.setGraphicsEffect(nullptr);
        if (done) done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace

ShelfStripView::ShelfStripView(ShelfStripModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("shelf.strip"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Connected before the first sync so no later model write is missed.
    connect(&model_, &ShelfStripModel::changed, this, &ShelfStripView::sync);
    sync();
}

bool ShelfStripView::still() const { return reducesMotion ? reducesMotion() : ReduceMotion::desktopAsks(); }

ShelfPillView* ShelfStripView::pillView(ShelfPill::Kind kind) const { return views_[slotOf(kind)]; }

void ShelfStripView::sync() {
    // Only the first pill of each kind is kept.
    const auto slotted = ShelfPillStyle::firstOfEachKind(model_.pills());
    const bool animate = !still();
    bool kindsChanged = false;
    for (const ShelfPill::Kind kind : allCases<ShelfPill::Kind>()) {
        const auto& wanted = kind == ShelfPill::Kind::stats    ? slotted.stats
                             : kind == ShelfPill::Kind::ticker ? slotted.ticker
                                                               : slotted.clock;
        QPointer<ShelfPillView>& view = views_[slotOf(kind)];
        if (!wanted) {
            if (!view) continue;
            kindsChanged = true;
            // The slot is emptied first so layoutPills ignores the leaving view. Its onClick is
            // cleared so a click during the fade does nothing.
            ShelfPillView* leaving = std::exchange(view, nullptr);
            leaving->onClick = nullptr;
            if (animate) {
                fadeView(*leaving, 1, 0, [leaving] { leaving->deleteLater(); });
            } else {
                leaving->deleteLater();
            }
            continue;
        }
        if (!view) {
            kindsChanged = true;
            view = new ShelfPillView(*wanted, model_.sizeClass(), model_.palette(), this);
            // The pill asks the strip, so a pill and its strip always agree about motion.
            view->reducesMotion = [this] { return still(); };
            // Placed at once by the layout below, never moved in from a corner.
            view->setGeometry(QRect());
            view->show();
            if (animate) fadeView(*view, 0, 1, {});
        } else {
            // Each setter returns early when nothing changed, so a sync that leaves a pill alone
            // starts no animation.
            view->setPill(*wanted);
            view->setSizeClass(model_.sizeClass());
            view->setThemePalette(model_.palette());
        }
    }
    if (ShelfPillView* stats = views_[slotOf(ShelfPill::Kind::stats)]) {
        // Set on every sync; when there is no help the empty string clears the tooltip.
        stats->setToolTip(toQString(model_.statsHelp().value_or("")));
    }
    if (ShelfPillView* clock = views_[slotOf(ShelfPill::Kind::clock)]) {
        QPointer<ShelfStripView> self(this);
        // The model's onClockClick is read at click time, so replacing it needs no sync.
        clock->onClick = [self] {
            if (self && self->model_.onClockClick) self->model_.onClockClick();
        };
        clock->setCursor(Qt::PointingHandCursor);
    }
    // Slides happen only when a slot appeared or vanished; a change of content alone relayouts at
    // once.
    layoutPills(kindsChanged && animate);
    update();
}

// Worked example with width 400, inset 8 and gap 6: stats hinting 80 spans 8 to 88, and a clock
// hinting 60 spans 332 to 392. The ticker then fills 94 to 326, 232 wide. Each width is capped to
// the room left, and the ticker's width to 0.
void ShelfStripView::layoutPills(bool animated) {
    const auto m = ShelfLayout::metrics(model_.sizeClass());
    const double left = m.stripInset;
    // Keeps right at or past left when the strip is narrower than two insets.
    const double right = std::max(left, width() - m.stripInset);
    const int h = height();
    std::array<QRect, 3> frames;
    double from = left;
    double to = right;
    if (ShelfPillView* stats = pillView(ShelfPill::Kind::stats)) {
        const double w = std::min<double>(stats->sizeHint().width(), right - left);
        frames[slotOf(ShelfPill::Kind::stats)] = QRectF(left, 0, w, h).toRect();
        from = left + w + m.gap;
    }
    if (ShelfPillView* clock = pillView(ShelfPill::Kind::clock)) {
        const double w = std::min<double>(clock->sizeHint().width(), std::max(0.0, right - from));
        frames[slotOf(ShelfPill::Kind::clock)] = QRectF(right - w, 0, w, h).toRect();
        to = right - w - m.gap;
    }
    frames[slotOf(ShelfPill::Kind::ticker)] = QRectF(from, 0, std::max(0.0, to - from), h).toRect();
    for (const ShelfPill::Kind kind : allCases<ShelfPill::Kind>()) {
        ShelfPillView* view = pillView(kind);
        if (!view) continue;
        const QRect target = frames[slotOf(kind)];
        // New views start at an empty QRect, so they jump straight to their frame; only views
        // already placed elsewhere slide.
        if (!animated || view->geometry().isEmpty() || view->geometry() == target) {
            view->setGeometry(target);
            continue;
        }
        // A slide goes from the current geometry to the target, with the pill view as the
        // animation's parent.
        auto* move = new QPropertyAnimation(view, "geometry", view);
        move->setDuration(stripMilliseconds());
        move->setEndValue(target);
        move->setEasingCurve(QEasingCurve::InOutQuad);
        move->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void ShelfStripView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Resizes follow the window without sliding.
    layoutPills(false);
}

void ShelfStripView::paintEvent(QPaintEvent*) {
    // Windowed only the pills show under the window; in full screen the band is painted.
    if (model_.sizeClass() != PipShelf::SizeClass::fullScreen) return;
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(model_.palette().chrome));
}

}  // namespace telvane
