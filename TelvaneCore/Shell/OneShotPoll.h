#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TelvaneCore/Catalog/CatalogClient.h"
#include "TelvaneCore/Shell/PollReach.h"
#include "TelvaneCore/Site/SiteOrigin.h"
#include "TelvaneCore/State/AppState.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/TickResult.h"

namespace telvane {

// One forced poll over a loaded state, as the headless mode and the command
// line run it: nothing is written back and no alert is delivered.
namespace OneShotPoll {

// The Data API key from the usual places, trimmed; an empty key is none. The
// lookup only reads: a key file in the state folder stays as it is.
[[nodiscard]] std::optional<std::string> lookUpAPIKey();

// A catalog of the poll's own: a quota meter that never touches the stored
// ledger (the poll's units stay off the application's meter), fresh gates.
std::shared_ptr<CatalogClient> makeCatalog(std::optional<std::string> apiKey,
                                           const SiteOrigins& origins = SiteOrigins::standard());

// The tick and what it reached of the site.
struct Outcome {
    TickResult tick;
    PollReach::Report reach;
};

// Builds a watcher from the state and runs one tick at `now`: discovery
// forced, pages allowed, no spread. No catalog given: one of its own at
// `origins`; the key is looked up only when something is followed, so an
// empty roster asks nobody anything, not even the keyring.
Outcome run(const AppState& state, std::shared_ptr<CatalogClient> catalog, Date now,
            const SiteOrigins& origins = SiteOrigins::standard());

// 1 when the poll asked about channels and could read none of them, else 0.
int exitStatus(const PollReach::Report& reach);

// What the headless mode prints and how it ends.
struct Headless {
    std::string text;                 // the menu model and one line feed
    std::vector<std::string> errors;  // lines for standard error
    int exitCode = 0;
};

// The headless mode's whole routine: load the state folder without writing
// into it, poll once, render the menu model.
Headless headless(Date now, const SiteOrigins& origins);

}  // namespace OneShotPoll

}  // namespace telvane
