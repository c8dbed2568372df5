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

// Names a shorter deadline for the poll, in seconds; see deadline().
inline constexpr std::string_view deadlineVariable = "TELVANE_POLL_DEADLINE";

// The poll's deadline from the value of TELVANE_POLL_DEADLINE (none: unset):
// a number of seconds above 0 and at most the tick's own deadline, which
// is what anything else gives (logged).
double deadline(std::optional<std::string_view> value);

// The tick and what it reached of the site.
struct Outcome {
    TickResult tick;
    PollReach::Report reach;
    // The deadline ended the tick: whatever had not come in by then was cancelled.
    bool cutShort = false;
    double deadline = Watcher::tickDeadline;
};

// Builds a watcher from the state and runs one tick at `now`: discovery
// forced, pages allowed, no spread, every request ended at `deadline`
// seconds. No catalog given: one of its own at `origins`; the key is looked
// up only when something is followed, so an empty roster asks nobody
// anything, not even the keyring.
Outcome run(const AppState& state, std::shared_ptr<CatalogClient> catalog, Date now,
            const SiteOrigins& origins = SiteOrigins::standard(), double deadline = Watcher::tickDeadline);

// 1 when the poll asked about channels and could read none of them, else 0.
int exitStatus(const PollReach::Report& reach);
// 1 as well when the deadline cut the poll short.
int exitStatus(const Outcome& outcome);
// Lines for standard error, each prefixed "<program>: " where it begins a
// reason: the deadline, then the channels that could not be read.
std::vector<std::string> errorLines(const Outcome& outcome, std::string_view program);

// What the headless mode prints and how it ends.
struct Headless {
    std::string text;                 // the menu model and one line feed
    std::vector<std::string> errors;  // lines for standard error
    int exitCode = 0;
};

// The headless mode's whole routine: load the state folder without writing
// into it, poll once, render the menu model.
Headless headless(Date now, const SiteOrigins& origins, double deadline = Watcher::tickDeadline);

}  // namespace OneShotPoll

}  // namespace telvane
