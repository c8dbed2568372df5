#pragma once

#include <memory>
#include <string>

#include "TelvaneCore/Catalog/CatalogClient.h"
#include "TelvaneCore/State/AppState.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/TickResult.h"

namespace telvane {

// One forced poll over a loaded state, as the headless mode and the command
// line run it: nothing is written back and no alert is delivered.
namespace OneShotPoll {

// The Data API key from the usual places, trimmed; an empty key is none.
[[nodiscard]] std::optional<std::string> lookUpAPIKey();

// A catalog of the poll's own: a quota meter that never touches the stored
// ledger (the poll's units stay off the application's meter), fresh gates.
std::shared_ptr<CatalogClient> makeCatalog(std::optional<std::string> apiKey);

// Builds a watcher from the state and runs one tick at `now`: discovery
// forced, pages allowed, no spread. No catalog given: one of its own; the
// key is looked up only when something is followed, so an empty roster
// asks nobody anything, not even the keyring.
TickResult run(const AppState& state, std::shared_ptr<CatalogClient> catalog, Date now);

// The headless mode's whole routine: load the state folder, poll once,
// render the menu model. The text ends with one line feed.
std::string headlessText(Date now);

}  // namespace OneShotPoll

}  // namespace telvane
