/*
 * Runs a single forced poll outside the application loop. headless() loads the state folder
 * read-only and calls run(). When no catalog is given, run() builds one with makeCatalog and a key
 * from lookUpAPIKey. It wraps the catalog in a PollReach, ticks a watcher once under the deadline
 * and times the tick. exitStatus() and errorLines() then turn the Outcome into an exit code and
 * standard error lines.
 */
#include "TelvaneCore/Shell/OneShotPoll.h"

#include <charconv>
#include <chrono>

#include <fmt/format.h>

#include "TelvaneCore/Catalog/APIKeyStore.h"
#include "TelvaneCore/Catalog/DataAPIQuota.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Tray/MenuTexts.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

namespace {

// Search spacing of a standalone poll; it never searches, but the meter wants one.
constexpr double minimumSearchInterval = 1800;

}  // namespace

// Trimming makes a key of only whitespace count as none.
std::optional<std::string> OneShotPoll::lookUpAPIKey() {
    std::optional<std::string> key = APIKeyStore::resolveReadOnly();
    if (key) {
        *key = text::trimmed(*key);
        if (key->empty()) key.reset();
    }
    return key;
}

std::shared_ptr<CatalogClient> OneShotPoll::makeCatalog(std::optional<std::string> key, const SiteOrigins& origins) {
    // The second argument is nullopt, where the header says the stored ledger is kept off the
    // meter.
    auto quota = std::make_shared<DataAPIQuota>(minimumSearchInterval, std::nullopt);
    return std::make_shared<YouTubeCatalog>(std::move(key), nullptr, /*pageDiscover=*/true, std::move(quota), nullptr,
                                            origins);
}

double OneShotPoll::deadline(std::optional<std::string_view> value) {
    if (!value) return Watcher::tickDeadline;
    double seconds = 0;
    // The end check rejects trailing text such as "5s". Given "2.5", this gives 2.5; "0", "-1" or
    // a value above tickDeadline fall through to the error log.
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), seconds);
    if (error == std::errc() && end == value->data() + value->size() && seconds > 0 && seconds <= Watcher::tickDeadline)
        return seconds;
    TelLog::app().error("{} is not a number of seconds above 0 and at most {}; the poll keeps its {} s",
                        deadlineVariable, Watcher::tickDeadline, Watcher::tickDeadline);
    return Watcher::tickDeadline;
}

OneShotPoll::Outcome OneShotPoll::run(const AppState& state, std::shared_ptr<CatalogClient> catalog, Date now,
                                      const SiteOrigins& origins, double deadline) {
    // A catalog passed in is used as given. For an empty roster, none is passed as the key, so the
    // lookup never runs.
    if (!catalog) catalog = makeCatalog(state.channels.empty() ? std::nullopt : lookUpAPIKey(), origins);
    // The reach pointer is kept so its report can be read after the watcher's tick.
    auto reach = std::make_shared<PollReach>(std::move(catalog));
    auto watcher = state.makeWatcher(reach, std::nullopt, now);
    watcher->setTickDeadline(deadline);
    // A steady clock measures the tick, so a change of the system time cannot make the poll look
    // cut short.
    const auto started = std::chrono::steady_clock::now();
    TickResult tick = watcher->tick(now, /*forceDiscover=*/true, /*pageScrape=*/true, /*spread=*/0);
    // The tick's requests end at its deadline, so only a tick cut short lasts that long.
    const bool cutShort = std::chrono::steady_clock::now() - started >= std::chrono::duration<double>(deadline);
    return {std::move(tick), reach->report(), cutShort, deadline};
}

int OneShotPoll::exitStatus(const PollReach::Report& reach) { return reach.noneRead() ? 1 : 0; }

// A cut-short poll exits 1 even if every channel was read.
int OneShotPoll::exitStatus(const Outcome& outcome) { return outcome.cutShort ? 1 : exitStatus(outcome.reach); }

std::vector<std::string> OneShotPoll::errorLines(const Outcome& outcome, std::string_view program) {
    std::vector<std::string> lines;
    // The deadline line comes before the PollReach summary lines.
    if (outcome.cutShort)
        lines.push_back(
            fmt::format("{}: the poll ended at its deadline of {} s; the requests still open were cancelled", program,
                        outcome.deadline));
    for (std::string& line : PollReach::summary(outcome.reach, program)) lines.push_back(std::move(line));
    return lines;
}

OneShotPoll::Headless OneShotPoll::headless(Date now, const SiteOrigins& origins, double deadline) {
    const AppState state =
        AppState::load(StateDirectory::lookedUpDefault(), now, std::nullopt, StateReadMode::readOnly);
    Outcome outcome = run(state, nullptr, now, origins, deadline);
    // The product name is the prefix for every error line.
    return {renderMenuModel(outcome.tick.model, now) + "\n", errorLines(outcome, AppIdentity::productName),
            exitStatus(outcome)};
}

}  // namespace telvane
