/*
 * Feeds the banner's QML view. Each slide becomes a map of strings and colours, rebuilt whenever
 * the slides or the stored art change, and the rotator moves by the viewer's steps or by a wait
 * armed on the scheduler. Every move first copies the rotator and hands the copy to changed, which
 * compares before and after. From that comparison it emits only the signals that apply, sets the
 * push duration and restarts the wait after a manual move. The wait is armed only while active
 * with at least two slides.
 */
#include "TelvaneUI/Promo/PromoBannerModel.h"

#include <QVariantMap>

#include "TelvaneCore/Promo/PromoLook.h"
#include "TelvaneCore/Promo/PromoRotation.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneUI/Promo/PromoArtLoader.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// A missing call to action becomes an empty string with hasCta false; the kicker and headline are
// upper-cased.
QVariantMap slideMap(const PromoSlide& slide, const PromoArtLoader* art) {
    const PromoItem& item = slide.item;
    const PromoLook::Words words = PromoLook::words(item);
    const PromoLook::Gradient band = PromoLook::gradient(words.hex);
    QVariantMap map{
        {QStringLiteral("kicker"), toQString(text::uppercased(words.kicker))},
        {QStringLiteral("headline"), toQString(text::uppercased(words.headline))},
        {QStringLiteral("sub"), toQString(words.sub)},
        {QStringLiteral("cta"), toQString(words.cta.value_or(std::string()))},
        {QStringLiteral("hasCta"), words.cta.has_value()},
        {QStringLiteral("start"), qcolor(band.start)},
        {QStringLiteral("end"), qcolor(band.end)},
        {QStringLiteral("ink"), qcolor(PromoLook::ink(words.hex))},
        {QStringLiteral("initials"), toQString(PromoFeed::initials(item.name))},
        {QStringLiteral("label"), toQString(PromoLook::spokenLabel(words))},
        {QStringLiteral("pillText"), qcolor(PromoLook::pillText)},
        {QStringLiteral("pillFill"), qcolor(PromoLook::pillFill)},
    };
    // The initials tile shows until the art is at hand, and when it cannot be had.
    if (item.image && art) {
        // cached never loads, so "art" appears only once the loader holds the image. The stored
        // signal then triggers rebuildSlides to pick it up.
        const QImage image = art->cached(*item.image);
        if (!image.isNull()) map.insert(QStringLiteral("art"), image);
    }
    return map;
}

}  // namespace

PromoBannerModel::PromoBannerModel(PipScheduler& scheduler, QObject* parent) : QObject(parent), scheduler_(scheduler) {}

void PromoBannerModel::setSlides(std::vector<PromoSlide> slides) {
    // An equal list does nothing: no rebuild and no signal.
    if (slides == slides_) return;
    const bool countChanged = slides.size() != slides_.size();
    slides_ = std::move(slides);
    rebuildSlides();
    emit moved();
    // A new list of the same length keeps the running wait; only a change in length restarts it
    // and warms the art.
    if (!countChanged) return;
    restart();
    warmArt();
}

void PromoBannerModel::warmArt() {
    // The art of every slide, in slide order, one after another.
    if (!art_) return;
    std::vector<std::string> urls;
    for (const auto& slide : slides_)
        if (slide.item.image) urls.push_back(*slide.item.image);
    // The model is the context, so warming stops when the model goes away.
    art_->warm(std::move(urls), this);
}

void PromoBannerModel::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // Going inactive drops the hovering flag, with its signal, before restart cancels the wait.
    if (!active && rotator_.hovering) {
        rotator_.hovering = false;
        emit hoveringChanged();
    }
    restart();
}

void PromoBannerModel::setTheme(ColorTheme theme) {
    if (theme == theme_) return;
    theme_ = theme;
    emit themeChanged();
}

void PromoBannerModel::setArt(std::shared_ptr<PromoArtLoader> art) {
    // The old connection is cut first, so a replaced loader no longer rebuilds this model; a null
    // loader gets no connection.
    disconnect(artStored_);
    art_ = std::move(art);
    if (art_) artStored_ = connect(art_.get(), &PromoArtLoader::stored, this, &PromoBannerModel::rebuildSlides);
    rebuildSlides();
    warmArt();
}

void PromoBannerModel::reset() {
    // The copy lets changed emit whatever the fresh rotator differs in.
    const PromoRotator before = rotator_;
    rotator_ = PromoRotator();
    changed(before);
    restart();
}

void PromoBannerModel::rebuildSlides() {
    slideMaps_.clear();
    for (const auto& slide : slides_) slideMaps_.push_back(slideMap(slide, art_.get()));
    emit slidesChanged();
}

int PromoBannerModel::dots() const { return PromoRotation::pager(count(), rotator_.position).dots; }

// With no lit dot the pager gives none, which QML receives as -1.
int PromoBannerModel::litDot() const { return PromoRotation::pager(count(), rotator_.position).lit.value_or(-1); }

QColor PromoBannerModel::ink() const {
    // With no slides, shown() has nothing to index, so the ink is white.
    if (slides_.empty()) return Qt::white;
    return qcolor(PromoLook::ink(slides_[static_cast<std::size_t>(shown())].item.color));
}

QColor PromoBannerModel::hairline() const { return qcolor(PromoLook::hairline(theme_)); }

QColor PromoBannerModel::stripStart() { return qcolor(PromoLook::gradient(PromoLook::stripColor).start); }

QColor PromoBannerModel::stripEnd() { return qcolor(PromoLook::gradient(PromoLook::stripColor).end); }

QColor PromoBannerModel::stripInk() { return qcolor(PromoLook::ink(PromoLook::stripColor)); }

double PromoBannerModel::interval() const { return PromoRotation::interval(reduceMotion()); }

void PromoBannerModel::changed(const PromoRotator& before) {
    if (rotator_.hovering != before.hovering) emit hoveringChanged();
    if (rotator_.position != before.position || rotator_.direction != before.direction) {
        // The push duration follows the reduced-motion setting as it is now, and it is set before
        // moved so the view animates with it.
        push_ = PromoRotation::pushSeconds(reduceMotion());
        emit moved();
    }
    // Every move of the viewer's starts the wait afresh.
    if (rotator_.manualMoves != before.manualMoves) restart();
}

void PromoBannerModel::restart() {
    advance_.cancel();
    // Cancelling first means a restart never leaves two waits armed; with fewer than two slides
    // nothing rotates.
    if (!active_ || count() < 2) return;
    advance_.arm(scheduler_, interval(), [this] { fire(); });
}

void PromoBannerModel::fire() {
    const PromoRotator before = rotator_;
    // With the pointer over the banner the tick only marks hovering. The wait is re-armed either
    // way, so the pointer is asked again on the next tick.
    if (pointerOver()) {
        rotator_.hovering = true;
    } else {
        rotator_.advance(count(), false);
    }
    changed(before);
    if (active_ && count() >= 2) advance_.arm(scheduler_, interval(), [this] { fire(); });
}

void PromoBannerModel::step(int by) {
    if (slides_.empty()) return;
    const PromoRotator before = rotator_;
    rotator_.move(by, count());
    changed(before);
}

void PromoBannerModel::tapDots(double x) {
    if (count() < 2) return;
    const PromoRotator before = rotator_;
    // The 4-point lead is removed before PromoNavigation maps x onto dots at a 9-point pitch; a
    // tap at x = 22 is passed on as 18.
    rotator_.select(PromoNavigation::dot(x - dotsLead, dots(), dotPitch), count());
    changed(before);
}

void PromoBannerModel::setHovered(bool hovered) {
    // Hovering set from QML leaves the wait alone; fire asks pointerOver on its own.
    if (hovered == rotator_.hovering) return;
    rotator_.hovering = hovered;
    emit hoveringChanged();
}

void PromoBannerModel::open(int index) {
    // An index out of range or an unset onTarget is ignored.
    if (index < 0 || index >= count() || !onTarget) return;
    onTarget(slides_[static_cast<std::size_t>(index)].bodyTarget());
}

void PromoBannerModel::openPrice(int index) {
    if (index < 0 || index >= count() || !onTarget) return;
    const PromoSlide& slide = slides_[static_cast<std::size_t>(index)];
    // A slide without a price target opens its body target instead.
    onTarget(slide.ctaTarget().value_or(slide.bodyTarget()));
}

void PromoBannerModel::collapse() {
    if (onCollapse) onCollapse();
}

}  // namespace telvane
