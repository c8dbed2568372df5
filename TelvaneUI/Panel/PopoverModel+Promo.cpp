/*
 * Builds and drives the promotional banner at the top of the panel. makePromoParts creates a
 * PromoParts bundle: a scheduler on clockSource_, the banner model and, when hosted in a
 * QQuickWidget, a key and swipe input. It then wires the banner's callbacks back to this model and
 * to AppModel. syncPromo runs on layoutChanged and on tray visibility changes, feeds the banner
 * its slides, activity and theme, and resets it when it leaves view. Expanding and collapsing go
 * through AppModel's promoCollapsed flag, whose change signal refreshes the panel.
 */
#include <QCursor>
#include <QQmlEngine>
#include <QQuickWidget>

#include "TelvaneCore/Promo/PromoRotation.h"
#include "TelvaneCore/Shell/TrayHosting.h"
#include "TelvaneCore/Tray/PopoverView.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Panel/PopoverModel.h"
#include "TelvaneUI/Promo/PromoArtLoader.h"
#include "TelvaneUI/Promo/PromoArtPicture.h"
#include "TelvaneUI/Promo/PromoBannerInput.h"
#include "TelvaneUI/Promo/PromoBannerModel.h"
#include "TelvaneUI/Support/QtPipScheduler.h"
#include "TelvaneUI/Support/ReduceMotion.h"

namespace telvane {

// The banner's timers, its state for the view, and its keys and swipes.
struct PopoverModel::PromoParts {
    // The scheduler is declared, and so built, before the banner that takes it. Reordering these
    // members would hand the banner an unbuilt scheduler.
    explicit PromoParts(std::function<Date()> clock) : scheduler(std::move(clock)), banner(scheduler) {}

    QtPipScheduler scheduler;
    PromoBannerModel banner;
    // The QPointer reads null once the input object is destroyed elsewhere, so the deleter never
    // deletes it twice.
    QPointer<PromoBannerInput> input;
    // Whether the last sync showed the banner, so syncPromo can detect the shown-to-gone
    // transition.
    bool showedBanner = false;
};

void PopoverModel::PromoPartsDeleter::operator()(PromoParts* parts) const {
    // The input's steps go to the banner: it goes first.
    delete parts->input.data();
    delete parts;
}

std::unique_ptr<PopoverModel::PromoParts, PopoverModel::PromoPartsDeleter> PopoverModel::makePromoParts() {
    PromoArtPicture::registerType();
    std::unique_ptr<PromoParts, PromoPartsDeleter> parts(new PromoParts(clockSource_));
    PromoBannerModel& banner = parts->banner;
    // The banner lives inside PromoParts, so QML must never take ownership of it and delete it.
    QQmlEngine::setObjectOwnership(&banner, QQmlEngine::CppOwnership);
    banner.setArt(std::make_shared<PromoArtLoader>(PromoArtLoader::sessionFetch()));
    banner.reduceMotion = [] { return ReduceMotion::desktopAsks(); };
    // Opening a target does nothing when AppModel has no actions.
    banner.onTarget = [this](const PromoTarget& target) {
        if (auto actions = model_.actions()) actions->openPromo(target);
    };
    banner.onCollapse = [this] { collapsePromo(); };
    // The banner always sits at the top of the panel.
    const auto bannerRect = [this] {
        // A hidden or folded banner yields an empty rect, so pointer and input hit tests against
        // it always fail.
        return promoShown() && !promoFolded() ? QRect(0, 0, static_cast<int>(TrayHosting::panelWidth),
                                                      static_cast<int>(PromoRotation::expandedHeight))
                                              : QRect();
    };
    auto* view = qobject_cast<QQuickWidget*>(parent());
    // The widget is held weakly, so a destroyed widget makes pointerOver false. The cursor is
    // mapped from global into the widget's coordinates.
    banner.pointerOver = [view = QPointer<QQuickWidget>(view), bannerRect] {
        return view && view->isVisible() && bannerRect().contains(view->mapFromGlobal(QCursor::pos()));
    };
    // Without a QQuickWidget parent there is no key or swipe input, and pointerOver always returns
    // false.
    if (view) {
        parts->input = new PromoBannerInput(view, bannerRect, this);
        parts->input->onStep = [&banner](int step) { banner.step(step); };
    }
    // These connections exist only once the parts are made. syncPromo also returns early while
    // promo_ is null.
    connect(this, &PopoverModel::layoutChanged, this, &PopoverModel::syncPromo);
    connect(&model_, &AppModel::trayVisibleChanged, this, &PopoverModel::syncPromo);
    return parts;
}

// promo_ is dereferenced without a check, so it must already be made.
PromoBannerModel* PopoverModel::promo() const { return &promo_->banner; }

// The banner needs both the setting on and at least one promo.
bool PopoverModel::promoShown() const { return model_.settings().showsPromoBanner && !model_.promos().empty(); }

bool PopoverModel::promoFolded() const { return PopoverView::overflows(menu_, inputs()); }

void PopoverModel::setPromoArt(std::shared_ptr<PromoArtLoader> art) { promo_->banner.setArt(std::move(art)); }

// The reveal flag is set first so the refresh triggered either way sees it.
void PopoverModel::expandPromo() {
    promoRevealed_ = true;
    // Clearing the model's collapsed flag emits promoCollapsedChanged, which the constructor wires
    // to refresh and reportHeight, so this path returns without doing them twice.
    if (model_.promoCollapsed()) {
        model_.setPromoCollapsed(false);  // stores the expanded choice; the panel follows the model
        return;
    }
    refresh();
    reportHeight();
}

void PopoverModel::collapsePromo() { model_.setPromoCollapsed(true); }

void PopoverModel::syncPromo() {
    if (!promo_) return;
    PromoBannerModel& banner = promo_->banner;
    // Hidden promos give the banner an empty slide list rather than stale slides.
    banner.setSlides(promoShown() ? PromoRotation::lap(model_.promos()) : std::vector<PromoSlide>{});
    banner.setActive(model_.trayVisible());
    banner.setTheme(style_.themePalette().theme);
    // A banner that leaves the panel is discarded; the next starts at the first slide.
    const bool showsBanner = promoShown() && !promoFolded();
    // The reset fires only on the transition from shown to not shown, not on every sync while
    // hidden.
    if (promo_->showedBanner && !showsBanner) banner.reset();
    promo_->showedBanner = showsBanner;
}

}  // namespace telvane
