#include "TelvaneCore/Shell/OneShotPoll.h"

#include "TelvaneCore/Catalog/APIKeyStore.h"
#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Tray/MenuTexts.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

namespace {

// Search spacing of a standalone poll; it never searches, but the meter wants one.
constexpr double minimumSearchInterval = 1800;

}  // namespace

std::optional<std::string> OneShotPoll::lookUpAPIKey() {
    std::optional<std::string> key = APIKeyStore::resolve();
    if (key) {
        *key = text::trimmed(*key);
        if (key->empty()) key.reset();
    }
    return key;
}

std::shared_ptr<CatalogClient> OneShotPoll::makeCatalog(std::optional<std::string> key) {
    auto quota = std::make_shared<DataAPIQuota>(minimumSearchInterval, std::nullopt);
    return std::make_shared<YouTubeCatalog>(std::move(key), nullptr, /*pageDiscover=*/true, std::move(quota), nullptr);
}

TickResult OneShotPoll::run(const AppState& state, std::shared_ptr<CatalogClient> catalog, Date now) {
    if (!catalog) catalog = makeCatalog(state.channels.empty() ? std::nullopt : lookUpAPIKey());
    auto watcher = state.makeWatcher(std::move(catalog), std::nullopt, now);
    return watcher->tick(now, /*forceDiscover=*/true, /*pageScrape=*/true, /*spread=*/0);
}

std::string OneShotPoll::headlessText(Date now) {
    AppState state = AppState::load(StateDirectory::resolvedDefault(), now);
    TickResult result = run(state, nullptr, now);
    return renderMenuModel(result.model, now) + "\n";
}

}  // namespace telvane
