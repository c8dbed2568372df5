/*
 * A widget that paints one shelf pill as a rounded capsule holding its items' marks and text.
 * setPill compares the old pill with the new one and may start three animations: a vertical roll
 * for ticker text, a colour cross-fade for an emphasis change, and a scale pulse. Each animation
 * only writes roll_, colorMix_ or scale_ and calls update(); paintEvent and paintItems read those
 * fields to draw the in-between frames. QPointer fields hold the running animations and go null
 * once DeleteWhenStopped removes them. sizeHint and paintItems measure items the same way, with
 * marks, gaps and text advances, so the hinted width fits the drawn content.
 */
#include "TelvaneUI/Plugins/ShelfPillView.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Player/ShelfLayout.h"
#include "TelvaneUI/Plugins/ShelfMarks.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/ReduceMotion.h"

namespace telvane {

namespace {

// Peak scale of a pulse, reached halfway through.
constexpr double pulseScale = 1.06;
// The pulse grows for this long and shrinks for as long again, 500 ms in all.
constexpr double pulseHalfSeconds = 0.25;

// Rounded to the nearest millisecond, e.g. 0.25 s gives 250.
int milliseconds(double seconds) { return static_cast<int>(std::lround(seconds * 1000)); }

// Linear blend per channel: t = 0 gives from, t = 1 gives to; alpha 0.2 to 0.6 at t = 0.5 gives
// 0.4.
RGBAColor mixed(const RGBAColor& from, const RGBAColor& to, double t) {
    const auto at = [t](double a, double b) { return a + (b - a) * t; };
    return {at(from.red, to.red), at(from.green, to.green), at(from.blue, to.blue), at(from.alpha, to.alpha)};
}

ShelfPillStyle::Colors mixedColors(const ShelfPillStyle::Colors& from, const ShelfPillStyle::Colors& to, double t) {
    return {mixed(from.bed, to.bed, t), mixed(from.edge, to.edge, t), mixed(from.dot, to.dot, t),
            mixed(from.ringTrack, to.ringTrack, t), mixed(from.ringFill, to.ringFill, t)};
}

// Horizontal room for an item's mark: 0 without one, the dot diameter for a live dot, the ring
// diameter for any other kind. Shared by measuring and painting so both agree.
double markWidth(const PipShelfItem& item, const ShelfLayout::Metrics& m) {
    if (!item.mark) return 0;
    return item.mark->kind == PipShelfItem::Mark::Kind::liveDot ? m.dotDiameter : m.ringDiameter;
}

// A variant animation from 0 to 1 over `seconds`, eased in and out.
QVariantAnimation* progress(QObject* owner, double seconds, const std::function<void(double)>& step) {
    // Parented to owner, so it is deleted with the view. The owner is also the connection's
    // context, so step stops being called once the owner is gone.
    auto* animation = new QVariantAnimation(owner);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(milliseconds(seconds));
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [step](const QVariant& value) { step(value.toDouble()); });
    return animation;
}

}  // namespace

// A pill that should already pulse with no earlier emphasis pulses as soon as it is created;
// translucency lets the area outside the rounded capsule show what lies beneath.
ShelfPillView::ShelfPillView(ShelfPill pill, PipShelf::SizeClass size, const ThemePalette& palette, QWidget* parent)
    : QWidget(parent), pill_(std::move(pill)), size_(size), palette_(palette) {
    setObjectName(QStringLiteral("shelf.pill.%1").arg(toQString(textOf(pill_.kind))));
    setAttribute(Qt::WA_TranslucentBackground);
    refreshAccessibleName();
    if (ShelfPillStyle::pulses(std::nullopt, pill_.emphasis())) pulse();
}

ShelfPillView::ShelfPillView(const PipShelfItem& item, PipShelf::SizeClass size, const ThemePalette& palette,
                             QWidget* parent)
    : ShelfPillView(ShelfPill{ShelfPill::kindOf(item.plugin), {item}}, size, palette, parent) {}

// Disconnecting first means neither the pulse's destroyed handler nor the roll's finished handler
// runs on a view that is being torn down; QPointer gives null for animations already deleted.
ShelfPillView::~ShelfPillView() {
    // Gone before the view stops being one: their handlers call back into it.
    for (QVariantAnimation* animation : {rollAnimation_.data(), pulseAnimation_.data(), colorAnimation_.data()}) {
        if (!animation) continue;
        animation->disconnect();
        delete animation;
    }
}

// An injected reducesMotion hook wins; without one the desktop's reduce-motion setting decides.
bool ShelfPillView::still() const { return reducesMotion ? reducesMotion() : ReduceMotion::desktopAsks(); }

// These are true only while an animation exists, since DeleteWhenStopped deletes it and the
// QPointer then reads null.
bool ShelfPillView::rolling() const { return rollAnimation_ != nullptr; }
bool ShelfPillView::pulsing() const { return pulseAnimation_ != nullptr; }

void ShelfPillView::setPill(const ShelfPill& pill) {
    if (pill == pill_) return;
    // Keeps the previous pill for the roll and the emphasis comparison below.
    const ShelfPill before = std::exchange(pill_, pill);
    const bool animate = !still();
    // Only a ticker whose text changed rolls, and only when motion is allowed; any other change
    // switches the line at once.
    if (pill_.kind == ShelfPill::Kind::ticker && before.text() != pill_.text() && animate) {
        // The old line leaves upwards as the new one comes in from below.
        if (rollAnimation_) rollAnimation_->stop();
        rollingFrom_ = before;
        // Starting at 0 makes any paint before the first valueChanged show the old line still in
        // place.
        roll_ = 0;
        QPointer<ShelfPillView> self(this);
        QVariantAnimation* roll = progress(this, ShelfLayout::tickerSlideSeconds, [self](double t) {
            if (!self) return;
            self->roll_ = t;
            self->update();
        });
        // Ending the roll clears rollingFrom_, so paintEvent goes back to a single pass at rest.
        connect(roll, &QVariantAnimation::finished, this, [this] {
            rollingFrom_.reset();
            roll_ = 1;
            update();
        });
        rollAnimation_ = roll;
        roll->start(QAbstractAnimation::DeleteWhenStopped);
    }
    if (before.emphasis() != pill_.emphasis()) {
        if (animate) {
            if (colorAnimation_) colorAnimation_->stop();
            // The fade starts from the old emphasis's colours in the current palette and moves
            // towards the new emphasis as colorMix_ rises to 1.
            colorsFrom_ = ShelfPillStyle::colors(before.emphasis(), palette_);
            colorMix_ = 0;
            QPointer<ShelfPillView> self(this);
            QVariantAnimation* fade = progress(this, ShelfLayout::valueFadeSeconds, [self](double t) {
                if (!self) return;
                self->colorMix_ = t;
                self->update();
            });
            colorAnimation_ = fade;
            fade->start(QAbstractAnimation::DeleteWhenStopped);
        }
        // Whether the change pulses is decided apart from animate; pulse() itself returns early
        // when motion is reduced.
        if (ShelfPillStyle::pulses(before.emphasis(), pill_.emphasis())) pulse();
    }
    refreshAccessibleName();
    // The text or items may change the width sizeHint reports.
    updateGeometry();
    update();
}

void ShelfPillView::setSizeClass(PipShelf::SizeClass size) {
    if (size == size_) return;
    size_ = size;
    // The size class selects the metrics, so the height, font and widths change.
    updateGeometry();
    update();
}

void ShelfPillView::setThemePalette(const ThemePalette& palette) {
    if (palette == palette_) return;
    palette_ = palette;
    // A fade in progress jumps to the new palette's target colours; paint ignores colorMix_ while
    // colorsFrom_ is empty.
    colorsFrom_.reset();
    update();
}

void ShelfPillView::pulse() {
    // Under reduced motion scale_ stays at 1. A pulse already running is stopped and replaced by a
    // fresh one.
    if (still()) return;
    if (pulseAnimation_) pulseAnimation_->stop();
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(milliseconds(pulseHalfSeconds * 2));
    animation->setStartValue(1.0);
    animation->setKeyValueAt(0.5, pulseScale);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    QPointer<ShelfPillView> self(this);
    connect(animation, &QVariantAnimation::valueChanged, this, [self](const QVariant& value) {
        if (!self) return;
        self->scale_ = value.toDouble();
        self->update();
    });
    // A pulse cut short still ends at full size.
    connect(animation, &QObject::destroyed, this, [self] {
        // destroyed fires whether the animation ran out or was stopped early, so scale_ is always
        // put back to 1.
        if (!self) return;
        self->scale_ = 1;
        self->update();
    });
    pulseAnimation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ShelfPillView::refreshAccessibleName() { setAccessibleName(toQString(pill_.text())); }

QFont ShelfPillView::textFont() const {
    QFont f = font();
    // Pixel size is the metric rounded half away from zero, e.g. 12.5 gives 13.
    f.setPixelSize(static_cast<int>(std::lround(ShelfLayout::metrics(size_).fontSize)));
    f.setWeight(QFont::DemiBold);
    return f;
}

// Sums the non-empty items, with a gap only between shown items. For example, a dot of 6, gap 4
// and text of 30 gives 40; a second item with text of 20 adds a gap of 4, for 64 in all.
double ShelfPillView::itemsWidth(const ShelfPill& pill) const {
    const auto m = ShelfLayout::metrics(size_);
    const QFontMetricsF metrics(textFont());
    double width = 0;
    int shown = 0;
    for (const auto& item : pill.items) {
        if (item.isEmpty()) continue;
        double w = markWidth(item, m);
        if (const std::string text = item.text(); !text.empty()) {
            w += (item.mark ? m.gap : 0) + metrics.horizontalAdvance(toQString(text));
        }
        width += w + (shown++ > 0 ? m.gap : 0);
    }
    return width;
}

QSize ShelfPillView::sizeHint() const {
    const auto m = ShelfLayout::metrics(size_);
    // Content plus padding on both sides, rounded up: 64 + 2 × 8 = 80.
    return {static_cast<int>(std::ceil(itemsWidth(pill_) + 2 * m.padding)), static_cast<int>(m.pillHeight)};
}

// top shifts the whole line during a roll, right is where text must stop, and opacity scales every
// colour drawn.
void ShelfPillView::paintItems(QPainter& painter, const ShelfPill& pill, double top, double right,
                               double opacity) const {
    const auto m = ShelfLayout::metrics(size_);
    // Both the leaving and arriving lines use the current pill's emphasis, blended with the fade's
    // starting colours while one exists.
    const auto colors = colorsFrom_
                            ? mixedColors(*colorsFrom_, ShelfPillStyle::colors(pill_.emphasis(), palette_), colorMix_)
                            : ShelfPillStyle::colors(pill_.emphasis(), palette_);
    const QFont f = textFont();
    const QFontMetricsF metrics(f);
    painter.setFont(f);
    const double middle = top + m.pillHeight / 2;
    // Centres the glyph box on the middle: with ascent 11 and descent 3 the baseline sits 4 below
    // it, so the text spans 7 above and 7 below.
    const double baseline = middle + (metrics.ascent() - metrics.descent()) / 2;
    double x = m.padding;
    bool first = true;
    for (const auto& item : pill.items) {
        if (item.isEmpty()) continue;
        // The same gap rule as itemsWidth, so drawing matches the hinted width.
        if (!first) x += m.gap;
        first = false;
        if (item.mark) {
            const double w = markWidth(item, m);
            const QPointF centre(x + w / 2, middle);
            if (item.mark->kind == PipShelfItem::Mark::Kind::liveDot) {
                LiveDot{qcolor(colors.dot, opacity), m.dotDiameter}.paint(painter, centre);
            } else {
                SleepRing{item.mark->fraction, qcolor(colors.ringTrack, opacity), qcolor(colors.ringFill, opacity),
                          m.ringDiameter, m.ringLineWidth}
                    .paint(painter, centre);
            }
            x += w;
            // The gap after a mark applies only when text follows it.
            if (!item.text().empty()) x += m.gap;
        }
        for (const auto& run : item.runs) {
            if (run.text.empty()) continue;
            QString text = toQString(run.text);
            const double room = right - x;
            double w = metrics.horizontalAdvance(text);
            // One line, cut at its tail where the capsule ends.
            const bool cut = w > room;
            if (cut) {
                // Room is clamped at 0, so a line already past the edge elides to nothing rather
                // than to a negative width.
                text = metrics.elidedText(text, Qt::ElideRight, std::max(0.0, room));
                w = metrics.horizontalAdvance(text);
            }
            painter.setPen(qcolor(ShelfPillStyle::tone(run.tone, palette_), opacity));
            painter.drawText(QPointF(x, baseline), text);
            x += w;
            // After a cut run no room is left, so later runs and items are skipped.
            if (cut) return;
        }
    }
}

void ShelfPillView::paintEvent(QPaintEvent*) {
    const auto m = ShelfLayout::metrics(size_);
    const auto target = ShelfPillStyle::colors(pill_.emphasis(), palette_);
    const auto colors = colorsFrom_ ? mixedColors(*colorsFrom_, target, colorMix_) : target;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The capsule is centred vertically and takes the full width, whatever height the layout gives
    // the widget.
    const double top = (height() - m.pillHeight) / 2;
    const QRectF capsule(0, top, width(), m.pillHeight);
    const QPointF centre = capsule.center();
    // Translating to the centre, scaling, then translating back makes a pulse grow from the
    // capsule's middle rather than its corner.
    painter.translate(centre);
    painter.scale(scale_, scale_);
    painter.translate(-centre);

    QPainterPath shape;
    // A corner radius of half the height gives fully round ends.
    shape.addRoundedRect(capsule, m.pillHeight / 2, m.pillHeight / 2);
    painter.fillPath(shape, qcolor(colors.bed));
    // The hairline is inset by half its width so the stroke falls inside the fill; the radii
    // shrink by the same half to stay concentric.
    const double half = m.hairline / 2;
    painter.setPen(QPen(qcolor(colors.edge), m.hairline));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(capsule.adjusted(half, half, -half, -half), m.pillHeight / 2 - half,
                            m.pillHeight / 2 - half);
    // Clipping to the capsule hides the rolling lines and any glyphs outside the round ends.
    painter.setClipPath(shape);

    const double right = width() - m.padding;
    // The old line rises by roll_ × height while fading out, and the new one rises from a full
    // height below while fading in. At roll_ 0.5 each is half a height from rest at opacity 0.5.
    if (rollingFrom_) {
        paintItems(painter, *rollingFrom_, top - roll_ * m.pillHeight, right, 1 - roll_);
        paintItems(painter, pill_, top + (1 - roll_) * m.pillHeight, right, roll_);
    } else {
        paintItems(painter, pill_, top, right, 1);
    }
}

void ShelfPillView::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts only for a left-button release that is still inside the widget and only when
    // a handler is set; anything else goes to QWidget.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) {
        onClick();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

}  // namespace telvane
