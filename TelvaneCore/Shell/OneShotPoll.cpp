#include "TelvaneCore/Shell/OneShotPoll.h"

#include "TelvaneCore/Catalog/APIKeyStore.h"
#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Tray/MenuTexts.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

namespace {

// Search spacing of a standalone poll; it never searches, but the meter wants one.
constexpr double minimumSearchInterval = 1800;

}  // namespace

std::optional<std::string> OneShotPoll::lookUpAPIKey() {
    std::optional<std::string> key = APIKeyStore::resolveReadOnly();
    if (key) {
        *key = text::trimmed(*key);
        if (key->empty()) key.reset();
    }
    return key;
}

std::shared_ptr<CatalogClient> OneShotPoll::makeCatalog(std::optional<std::string> key, const SiteOrigins& origins) {
    auto quota = std::make_shared<DataAPIQuota>(minimumSearchInterval, std::nullopt);
    return std::make_shared<YouTubeCatalog>(std::move(key), nullptr, /*pageDiscover=*/true, std::move(quota), nullptr,
                                            origins);
}

OneShotPoll::Outcome OneShotPoll::run(const AppState& state, std::shared_ptr<CatalogClient> catalog, Date now,
                                      const SiteOrigins& origins) {
    if (!catalog) catalog = makeCatalog(state.channels.empty() ? std::nullopt : lookUpAPIKey(), origins);
    auto reach = std::make_shared<PollReach>(std::move(catalog));
    auto watcher = state.makeWatcher(reach, std::nullopt, now);
    TickResult tick = watcher->tick(now, /*forceDiscover=*/true, /*pageScrape=*/true, /*spread=*/0);
    return {std::move(tick), reach->report()};
}

int OneShotPoll::exitStatus(const PollReach::Report& reach) { return reach.noneRead() ? 1 : 0; }

OneShotPoll::Headless OneShotPoll::headless(Date now, const SiteOrigins& origins) {
    const AppState state =
        AppState::load(StateDirectory::lookedUpDefault(), now, std::nullopt, StateReadMode::readOnly);
    Outcome outcome = run(state, nullptr, now, origins);
    return {renderMenuModel(outcome.tick.model, now) + "\n",
            PollReach::summary(outcome.reach, AppIdentity::productName), exitStatus(outcome.reach)};
}

}  // namespace telvane
