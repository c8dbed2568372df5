// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneCore/Catalog/URLSession.h"
#include "TelvaneCore/Promo/PromoFeed.h"
#include "TelvaneCore/Promo/PromoFeedFetch.h"
#include "TelvaneCore/Promo/PromoRefresher.h"
#include "TelvaneCore/Promo/PromoSiteOrigin.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Promo/PromoArtLoader.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Support/OffMain.h"

namespace telvane {

std::optional<std::string> AppController::promoStandIn() const {
    if (environment_.promoOrigin) return environment_.promoOrigin;
    // A program pointed at a stand-in site asks nothing of the internet.
    if (environment_.origins != SiteOrigins::standard()) return environment_.origins.web;
    return std::nullopt;
}

std::string AppController::promoOrigin() const {
    return promoStandIn().value_or(std::string(PromoSiteOrigin::standard));
}

void AppController::refreshPromos() {
    // A substituted state folder (a test's) asks only a stand-in it was given.
    if (stateDirectoryWasSubstituted && !environment_.promoOrigin) return;
    if (!model.settings().showsPromoBanner) return;
    // Offline an attempt can only fail; the next tick with a network tries.
    if (!model.networkOnline()) return;
    std::weak_ptr<AppController> weak = weak_from_this();
    if (!promoRefresher) {
        promoRefresher = std::make_shared<PromoRefresher>(PromoStore(stateDirectory), clock_,
                                                          fetchPromoFeed(promoOrigin(), quit_.get_token()));
        // What the cache file holds, before any fetch.
        if (auto items = promoRefresher->current(); items != model.promos()) model.setPromos(std::move(items));
    }
    std::shared_ptr<PromoRefresher> refresher = promoRefresher;
    runOffMain(
        weak, [refresher] { return refresher->refreshIfDue(); },
        [](AppController& self, std::optional<std::vector<PromoItem>> items) {
            // An unchanged feed is not published again.
            if (items && *items != self.model.promos()) self.model.setPromos(std::move(*items));
        });
}

std::function<Result<std::string>(const std::string&)> AppController::fetchPromoFeed(std::string origin,
                                                                                     std::stop_token stop) {
    // Through the process's shared session: its connections, DNS and TLS.
    return [origin = std::move(origin), stop = std::move(stop)](const std::string& url) {
        return PromoFeedFetch::fetch(PromoSiteOrigin::address(url, origin), URLSession::shared(), stop);
    };
}

void AppController::openPromo(const PromoTarget& target) {
    // Only a link the feed's rules allow ever reaches the browser.
    openExternal(target.url, [](std::string_view url) { return PromoFeed::clickURL(std::string(url)); });
}

const std::shared_ptr<PromoArtLoader>& AppController::promoArt() {
    if (!promoArt_) promoArt_ = std::make_shared<PromoArtLoader>(PromoArtLoader::sessionFetch(promoOrigin()), clock_);
    return promoArt_;
}

}  // namespace telvane
